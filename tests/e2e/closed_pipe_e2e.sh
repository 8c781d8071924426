#!/usr/bin/env bash
# The real viewer with its standard output a pipe whose reader has gone, on
# a virtual X display: F12 saves the picture and printing its path fails,
# and the viewer goes on (SIGPIPE used to end it, status 141, no message);
# at Escape it ends with status 1 and one line saying the path was lost.
#   usage: closed_pipe_e2e.sh VEXLOR
# Needs Xvfb and xdotool (./test.sh installs them).
set -u
. "$(dirname "$0")/../../scripts/xvfb_session.sh"
. "$(dirname "$0")/e2e_lib.sh"
vexlor=$1

require_tools Xvfb xdotool

tmp=$(mktemp -d)
viewer_pid=""
cleanup() {
  stop_process "$viewer_pid"
  xvfb_stop
  exec 9>&- 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

xvfb_start 320 240 "$tmp" || die "no virtual X screen (see above)"
echo "ok: Xvfb on $DISPLAY"

# A pipe no one reads: opened for reading and writing, then for writing,
# then its reading end closed, before the viewer starts.
mkfifo "$tmp/fifo" || die "cannot make a FIFO"
exec 8<>"$tmp/fifo" 9>"$tmp/fifo"
exec 8<&-
mkdir "$tmp/pictures"
# SIGPIPE at its default, as a shell or a desktop starts the viewer.
XDG_PICTURES_DIR="$tmp/pictures" env --default-signal=PIPE "$vexlor" >&9 2>"$tmp/viewer.err" &
viewer_pid=$!
exec 9>&-
window_shown() { xdotool search --onlyvisible --name 'Vexlor' >/dev/null 2>&1; }
until_true 60 window_shown || die "no window named Vexlor appeared: $(cat "$tmp/viewer.err")"

xdotool key F12
saved() { compgen -G "$tmp/pictures/*.png" >/dev/null; }
until_true 30 saved || die "F12 saved no picture: $(cat "$tmp/viewer.err")"
# The print comes right after the picture; give it time to fail.
sleep 1
kill -0 "$viewer_pid" 2>/dev/null || { wait "$viewer_pid"; die "the viewer ended with status $? after F12: $(cat "$tmp/viewer.err")"; }
echo "ok: F12 saved $(basename "$tmp"/pictures/*.png) and the viewer goes on though its path could not be printed"

xdotool key Escape
gone() { ! kill -0 "$viewer_pid" 2>/dev/null; }
until_true 10 gone || die "the viewer still runs 10 seconds after Escape"
wait "$viewer_pid"; status=$?
viewer_pid=""
[ "$status" -eq 1 ] || die "the viewer exited $status, expected 1: $(cat "$tmp/viewer.err")"
grep -qxF "vexlor: cannot write to standard output: Broken pipe" "$tmp/viewer.err" ||
  die "the viewer did not say the path was lost: $(cat "$tmp/viewer.err")"
echo "ok: at Escape: status 1, '$(grep -F 'standard output' "$tmp/viewer.err")'"
echo "closed_pipe_e2e: all checks passed"
