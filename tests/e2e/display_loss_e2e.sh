#!/usr/bin/env bash
# The real viewer when its desktop goes away or asks it to end:
# - its X server killed (or killed and started again on the same display)
#   under it, 20 times: every run ends within a few seconds, status 1,
#   saying it lost the display;
# - SIGTERM, SIGINT and SIGHUP: a clean end, status 0, as for Escape;
# - its window destroyed by another client: a clean end, status 0;
# - its client killed by the X server (xkill): status 1, the same message;
# - screens it cannot draw on (depth 8 and 30): status 1 and a message
#   naming the depths that work.
#   usage: display_loss_e2e.sh VEXLOR
# Needs Xvfb, xauth and xdotool (./test.sh installs them).
set -u
. "$(dirname "$0")/../../scripts/xvfb_session.sh"
vexlor=$1
runs=${VEXLOR_DISPLAY_LOSS_RUNS:-20}
end_limit=5 # seconds a viewer may take to end

for tool in Xvfb xauth xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; ./test.sh installs it"; exit 1; }
done

tmp=$(mktemp -d)
viewer_pid=""
. "$(dirname "$0")/../support/test_lib.sh"
# passed WHAT: says the section passed when it added no failure.
section_failures=0
passed() {
  [ "$failures" -eq "$section_failures" ] && echo "ok: $*"
  section_failures=$failures
}

# Nothing may outlive the test: whatever still runs is killed outright.
cleanup() {
  for pid in $viewer_pid $XVFB_PID; do
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

# start_xvfb DEPTH [DISPLAY]: a 640x480 virtual screen of that depth, on
# DISPLAY or on a free display.
start_xvfb() { xvfb_start 640 480 "$tmp" "$1" "${2:-}" 2>>"$tmp/xvfb.why"; }
# The shell's own note of a killed server is noise here.
stop_xvfb() { xvfb_stop 2>/dev/null; }

# start_viewer: the viewer on $DISPLAY, up once its window is there. Sets
# $viewer_pid and $window.
start_viewer() {
  "$vexlor" >"$tmp/out" 2>"$tmp/err" &
  viewer_pid=$!
  window=""
  for ((i = 0; i < 300; i++)); do
    window=$(xdotool search --name '^Vexlor( |$)' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$viewer_pid" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

# await_end WHAT: waits up to $end_limit s for the viewer to end; sets
# $status (the viewer's, or "running" when it had to be killed).
await_end() {
  local what=$1
  for ((i = 0; i < end_limit * 10; i++)); do
    kill -0 "$viewer_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$viewer_pid" 2>/dev/null; then
    kill -9 "$viewer_pid" 2>/dev/null
    wait "$viewer_pid" 2>/dev/null
    status=running
    fail "$what: the viewer was still running after ${end_limit}s"
  else
    wait "$viewer_pid"
    status=$?
  fi
  viewer_pid=""
}

lost_message="lost the connection to the display"

# ---- The X server goes away under a running viewer. ----
for ((run = 1; run <= runs; run++)); do
  start_xvfb 24 || { fail "run $run: Xvfb did not start: $(cat "$tmp/xvfb.why")"; continue; }
  if ! start_viewer; then
    fail "run $run: the viewer did not show its window: $(cat "$tmp/err")"
    kill -9 "$viewer_pid" 2>/dev/null; wait "$viewer_pid" 2>/dev/null; viewer_pid=""
    stop_xvfb
    continue
  fi
  # Let it draw for a varying while, then take the server away: killed
  # outright, ended, or ended and started again on the same display.
  sleep "0.$((run % 7))"
  how=(KILL TERM restart)
  how=${how[$((run % 3))]}
  display=$DISPLAY
  if [ "$how" = restart ]; then
    stop_xvfb
    start_xvfb 24 "$display" || fail "run $run: Xvfb did not start again on $display"
  else
    kill -s "$how" "$XVFB_PID"
  fi
  await_end "run $run (X server $how)"
  [ "$status" = 1 ] || fail "run $run (X server $how): status $status, expected 1"
  grep -q "^vexlor: $lost_message $display" "$tmp/err" ||
    fail "run $run (X server $how): the viewer said: $(cat "$tmp/err")"
  stop_xvfb
done
passed "$runs runs with the X server taken away"

# ---- Signals that ask it to end, its window destroyed by another client,
# its connection closed by the X server. ----
start_xvfb 24 || { fail "Xvfb did not start: $(cat "$tmp/xvfb.why")"; exit 1; }
for how in TERM INT HUP windowclose windowkill; do
  if ! start_viewer; then
    fail "$how: the viewer did not show its window: $(cat "$tmp/err")"
    continue
  fi
  sleep 0.3
  case $how in
  windowclose | windowkill) xdotool "$how" "$window" ;;
  *) kill -s "$how" "$viewer_pid" ;;
  esac
  await_end "$how"
  if [ "$how" = windowkill ]; then
    [ "$status" = 1 ] || fail "$how: status $status, expected 1"
    grep -q "^vexlor: $lost_message" "$tmp/err" || fail "$how: the viewer said: $(cat "$tmp/err")"
  else
    [ "$status" = 0 ] || fail "$how: status $status, expected 0; it said: $(cat "$tmp/err")"
    [ -s "$tmp/err" ] && fail "$how: the viewer said: $(cat "$tmp/err")"
  fi
done
stop_xvfb
passed "signals, a window destroyed from outside, a client killed"

# ---- Screens it cannot draw on: refused with the depths that work. ----
for depth in 8 30; do
  start_xvfb "$depth" || { fail "depth $depth: Xvfb did not start: $(cat "$tmp/xvfb.why")"; continue; }
  timeout 30 "$vexlor" >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ "$status" -eq 1 ] || fail "depth $depth: status $status, expected 1"
  grep -q "this screen is $depth bits deep.*depth 15, 16 or 24" "$tmp/err" ||
    fail "depth $depth: the viewer said: $(cat "$tmp/err")"
  stop_xvfb
done
passed "depths 8 and 30 refused"

if [ "$failures" -eq 0 ]; then echo "display_loss: all checks passed"; else echo "display_loss: $failures failed"; exit 1; fi
