#!/usr/bin/env bash
# Runs clang-tidy (Debian's clang-tidy 14, pinned for the same reason as the
# format check) with the project's .clang-tidy over the C++ of src/ and
# tools/ that BUILD_DIR compiles, from its compile_commands.json. Any
# finding fails the run and is printed with its file and line.
#   usage: scripts/check_tidy.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: check_tidy.sh BUILD_DIR}" && pwd)

for tool in clang-tidy-14 run-clang-tidy-14; do
  if ! command -v "$tool" >/dev/null; then
    echo "error: $tool is missing: install the Debian package clang-tidy-14 (./test.sh does)" >&2
    exit 2
  fi
done
if [ ! -f "$build/compile_commands.json" ]; then
  echo "error: $build has no compile_commands.json: configure it with cmake first" >&2
  exit 2
fi

log=$build/clang-tidy.log
if ! run-clang-tidy-14 -p "$build" -j 2 -quiet -clang-tidy-binary clang-tidy-14 \
     "^$root/(src|tools)/" >"$log" 2>&1; then
  echo "error: clang-tidy found problems (whole log: $log):" >&2
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(error|warning): ' | sort -u >&2 || cat "$log" >&2
  exit 1
fi
echo "tidy: src/ and tools/ pass .clang-tidy"
