#!/usr/bin/env bash
# What vexlor and vexlor-snap print on standard output (the help, the
# version, the list of figures, a picture sent to -) meeting a full disk or
# a pipe whose reader has gone: each run ends with status 1 and one line on
# stderr that says so, never status 0 with the text lost, and never killed
# by SIGPIPE (status 141). Needs no display.
#   usage: output_errors_test.sh VEXLOR VEXLOR_SNAP
set -u
vexlor=$1
snap=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/../support/test_lib.sh"

# closed_pipe COMMAND...: runs the command with standard output a pipe that
# no one reads any more, deterministically: the FIFO is opened for reading
# and writing, then for writing, then the reading end is closed before the
# command starts. SIGPIPE is set back to its default, as a shell or a
# desktop would start the program, whatever this script inherited.
closed_pipe() {
  rm -f "$tmp/fifo"
  mkfifo "$tmp/fifo" || return 99
  exec 8<>"$tmp/fifo" 9>"$tmp/fifo"
  exec 8<&-
  env --default-signal=PIPE "$@" >&9 2>"$tmp/err"
  local status=$?
  exec 9>&-
  return "$status"
}
full_disk() { env --default-signal=PIPE "$@" >/dev/full 2>"$tmp/err"; }
to_file() { env --default-signal=PIPE "$@" >"$tmp/out" 2>"$tmp/err"; }

# expect_one_line WANTED_STATUS FRAGMENT WHAT: the last run's status and its
# stderr, one line holding the fragment.
expect_one_line() {
  local got=$1 want=$2 fragment=$3 what=$4
  [ "$got" -eq "$want" ] || fail "$what: status $got, expected $want (stderr: $(cat "$tmp/err"))"
  if [ -n "$fragment" ]; then
    [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "$what: stderr is not one line: $(cat "$tmp/err")"
    grep -qF -- "$fragment" "$tmp/err" || fail "$what: stderr lacks '$fragment': $(cat "$tmp/err")"
  else
    [ ! -s "$tmp/err" ] || fail "$what: wrote to stderr: $(cat "$tmp/err")"
  fi
}

# program|arguments|what a failed write says (after "PROGRAM: ")
while IFS='|' read -r program args said; do
  read -ra words <<<"$args"
  case $program in
    vexlor) exe=$vexlor ;;
    vexlor-snap) exe=$snap ;;
  esac
  what="$program $args"
  # Unset DISPLAY: none of these may need a screen.
  to_file env -u DISPLAY -u WAYLAND_DISPLAY "$exe" "${words[@]}"
  expect_one_line $? 0 "" "$what into a file"
  [ -s "$tmp/out" ] || fail "$what into a file wrote nothing"
  if [ -w /dev/full ]; then
    full_disk env -u DISPLAY -u WAYLAND_DISPLAY "$exe" "${words[@]}"
    expect_one_line $? 1 "$program: $said: No space left on device" "$what into a full disk"
  fi
  closed_pipe env -u DISPLAY -u WAYLAND_DISPLAY "$exe" "${words[@]}"
  expect_one_line $? 1 "$program: $said: Broken pipe" "$what into a closed pipe"
done <<'EOF_CASES'
vexlor|--help|cannot write to standard output
vexlor|-h|cannot write to standard output
vexlor|--version|cannot write to standard output
vexlor-snap|--help|cannot write to standard output
vexlor-snap|-h|cannot write to standard output
vexlor-snap|--version|cannot write to standard output
vexlor-snap|--list-figures|cannot write to standard output
vexlor-snap|--size 64x48 snap:-|cannot write -
EOF_CASES

if [ "$failures" -ne 0 ]; then
  echo "output_errors: $failures failures"
  exit 1
fi
echo "output_errors: all checks passed"
