# A virtual X screen for the scripts that run the real viewer on one
# (tests/e2e/viewer_e2e.sh, bench/viewer_fps.sh), and the stopping of what
# they start. Sourced, not run, so that DISPLAY reaches the caller:
#
#   . scripts/xvfb_session.sh
#   trap 'stop_process "$viewer_pid"; xvfb_stop' EXIT
#   xvfb_start 1024 768 "$tmp" || exit 1   # exports DISPLAY
#   vexlor & viewer_pid=$!
#
# Needs Xvfb and xdotool (scripts/ensure_packages.sh xvfb xdotool). Works
# with and without set -e.

XVFB_PID=""

# until_true SECONDS COMMAND...: retries the command every 0.1 s until it
# succeeds (status 0) or the time is up (status 1).
until_true() {
  local limit=$(($1 * 10)) i
  shift
  for ((i = 0; i < limit; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# stop_process PID: asks the process, a child of this shell, to end
# (SIGTERM), gives it 3 seconds, then kills it outright (SIGKILL), and
# reaps it. A viewer whose X server has gone may never act on SIGTERM, and
# nothing may outlive the script. An empty PID does nothing.
stop_process() {
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
  for ((i = 0; i < 30; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return 0
}

# xvfb_start WIDTH HEIGHT DIR: starts Xvfb with one screen of
# WIDTHxHEIGHTx24 on a display number it finds free itself, waits until the
# server accepts clients, and exports DISPLAY (with WAYLAND_DISPLAY and
# SDL_VIDEODRIVER unset, so that SDL goes to this screen). The server's
# log is DIR/xvfb.log; XVFB_PID is its process. Returns 1, saying why on
# stderr, when the server does not come up within 30 seconds.
xvfb_start() {
  local width=$1 height=$2 dir=$3 display i
  # Xvfb writes the display number to the descriptor once it listens.
  # -noreset: by default the server starts afresh each time its last client
  # leaves, and a client that connects meanwhile (the viewer, right after a
  # probe or an xdotool call) may be refused.
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset \
    3>"$dir/xvfb.display" >/dev/null 2>"$dir/xvfb.log" &
  XVFB_PID=$!
  for ((i = 0; i < 300; i++)); do
    [ -s "$dir/xvfb.display" ] && break
    if ! kill -0 "$XVFB_PID" 2>/dev/null; then
      echo "Xvfb ended at start-up: $(cat "$dir/xvfb.log")" >&2
      xvfb_stop
      return 1
    fi
    sleep 0.1
  done
  if [ ! -s "$dir/xvfb.display" ]; then
    echo "Xvfb named no display within 30 seconds: $(cat "$dir/xvfb.log")" >&2
    xvfb_stop
    return 1
  fi
  display=$(head -1 "$dir/xvfb.display")
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  if ! until_true 30 xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "Xvfb on $DISPLAY accepts no clients: $(cat "$dir/xvfb.log")" >&2
    xvfb_stop
    return 1
  fi
}

# xvfb_stop: ends the server xvfb_start started, if it runs.
xvfb_stop() {
  stop_process "$XVFB_PID"
  XVFB_PID=""
}
