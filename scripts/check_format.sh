#!/usr/bin/env bash
# Checks that every C++ file of the tree is laid out as .clang-format says,
# with one pinned clang-format (Debian's clang-format 14): another version
# lays some lines out differently, and a check that moves with the machine
# would fail for no change of ours. Lists the files that differ and the
# command that fixes them; changes nothing itself.
#   usage: scripts/check_format.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

format=clang-format-14
if ! command -v "$format" >/dev/null; then
  echo "error: $format is missing: install the Debian package clang-format-14 (./test.sh does)" >&2
  exit 2
fi

# The tree's own C++ only: what git tracks, or every file when this is not
# a git checkout (a copy of the tree).
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git -C "$root" ls-files -- '*.cpp' '*.h' '*.c' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
  mapfile -t files < <(find src tools tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort)
fi
if [ "${#files[@]}" -eq 0 ]; then
  echo "error: no C++ files found under $root" >&2
  exit 2
fi

# One run over every file (a process a file is slow on a busy machine);
# each difference is reported as FILE:LINE:COLUMN: error: ...
status=0
report=$("$format" --style=file --dry-run --Werror "${files[@]}" 2>&1) || status=$?
mapfile -t drift < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
if [ "$status" -ne 0 ] && [ "${#drift[@]}" -eq 0 ]; then
  echo "error: $format failed:" >&2
  echo "$report" >&2
  exit 2
fi

if [ "${#drift[@]}" -ne 0 ]; then
  echo "error: ${#drift[@]} of ${#files[@]} files are not laid out as .clang-format says:" >&2
  printf '  %s\n' "${drift[@]}" >&2
  echo "fix them with: $format -i --style=file ${drift[*]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
