#!/usr/bin/env bash
# ./run.sh starts the viewer in the folder it was called from, so that the
# viewer's files (the F12 pictures, when no pictures folder can be had) land
# there and never in the project. The project here is a copy of run.sh with
# stand-ins for the package installer, cmake and the viewer, which records
# the folder it runs in and its arguments.
#   usage: run_folder_test.sh RUN_SH
set -u
run_sh=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/../support/test_lib.sh"

project="$tmp/project"
mkdir -p "$project/scripts" "$project/build-release" "$tmp/bin" "$tmp/called from"
cp "$run_sh" "$project/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$project/scripts/ensure_packages.sh"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/cmake"
# The Xvfb script's stand-in runs what follows "--" on no screen at all.
printf '#!/bin/sh\nwhile [ "$1" != "--" ]; do shift; done\nshift\nexec "$@"\n' >"$project/scripts/xvfb_session.sh"
printf '#!/bin/sh\npwd >"%s/ran-in"\necho "$@" >"%s/args"\n' "$tmp" "$tmp" >"$project/build-release/vexlor"
chmod +x "$project/run.sh" "$project/scripts/ensure_packages.sh" "$tmp/bin/cmake" "$project/scripts/xvfb_session.sh" \
  "$project/build-release/vexlor"

# With a display and without one (the viewer then runs on a virtual screen).
for display in ":0" ""; do
  rm -f "$tmp/ran-in" "$tmp/args"
  (cd "$tmp/called from" && PATH="$tmp/bin:$PATH" DISPLAY="$display" WAYLAND_DISPLAY= ../project/run.sh --window) \
    >/dev/null 2>&1 || fail "DISPLAY='$display': run.sh failed"
  [ "$(cat "$tmp/ran-in" 2>/dev/null)" = "$tmp/called from" ] ||
    fail "DISPLAY='$display': the viewer ran in '$(cat "$tmp/ran-in" 2>/dev/null)', not where run.sh was called"
  [ "$(cat "$tmp/args" 2>/dev/null)" = "--window" ] || fail "DISPLAY='$display': the viewer got '$(cat "$tmp/args")'"
done

[ "$failures" -eq 0 ] && echo "ok: run.sh starts the viewer where it was called from"
exit $((failures > 0))
