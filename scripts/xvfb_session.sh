# The one way Vexlor's scripts start a virtual X screen (Xvfb): the tests,
# the benchmarks and ./run.sh on a machine without a display.
#
# Sourced, so that DISPLAY reaches the caller:
#
#   . scripts/xvfb_session.sh
#   trap 'stop_process "$viewer_pid"; xvfb_stop' EXIT
#   xvfb_start 1024 768 "$tmp" || exit 1   # exports DISPLAY and XAUTHORITY
#   vexlor & viewer_pid=$!
#
# or run, to start one command on a screen of its own and end the screen
# with it (its exit status is the command's):
#
#   scripts/xvfb_session.sh run [--size WIDTHxHEIGHT] -- COMMAND [ARG...]
#
# Only clients that hold the screen's key (an MIT cookie in a file of the
# session, named by XAUTHORITY) may connect, as with any desktop, and the
# server listens on no network port. Needs Xvfb, xauth and xdotool
# (scripts/ensure_packages.sh xvfb xauth xdotool); wm_start also needs
# openbox. Works with and without set -e.

XVFB_PID=""
WM_PID=""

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

# xvfb_start WIDTH HEIGHT DIR [DEPTH] [DISPLAY]: starts Xvfb with one screen
# of WIDTHxHEIGHTxDEPTH (depth 24 unless given) on DISPLAY, or on a display
# number it finds free itself, waits until the server accepts clients, and
# exports DISPLAY and XAUTHORITY (with WAYLAND_DISPLAY and SDL_VIDEODRIVER
# unset, so that SDL goes to this screen). The key and the server's log
# (DIR/xvfb.log) stay in DIR; XVFB_PID is the server. A server started
# again on the same DIR takes the same key. Returns 1, saying why on
# stderr, when the server does not come up within 30 seconds.
xvfb_start() {
  local width=$1 height=$2 dir=$3 depth=${4:-24} display=${5:-} i
  # -noreset: by default the server starts afresh each time its last client
  # leaves, and a client that connects meanwhile (the viewer, right after a
  # probe or an xdotool call) may be refused.
  local options=(-screen 0 "${width}x${height}x$depth" -nolisten tcp -noreset -auth "$dir/xvfb.key")
  if [ ! -s "$dir/xvfb.cookie" ]; then
    (umask 077 && od -An -N16 -tx1 /dev/urandom | tr -d ' \n' >"$dir/xvfb.cookie")
  fi
  # The server takes every key in its file whatever display it names;
  # clients look theirs up by display, so theirs is written once the
  # number is known.
  (umask 077 && : >>"$dir/xvfb.key" && : >>"$dir/xvfb.client-key" &&
    xauth -q -f "$dir/xvfb.key" add :0 MIT-MAGIC-COOKIE-1 "$(cat "$dir/xvfb.cookie")") ||
    { echo "xauth cannot write the screen's key in $dir" >&2; return 1; }
  rm -f "$dir/xvfb.display"
  if [ -n "$display" ]; then
    Xvfb "$display" "${options[@]}" >/dev/null 2>"$dir/xvfb.log" &
    XVFB_PID=$!
    echo "${display#:}" >"$dir/xvfb.display"
  else
    # Xvfb writes the display number to the descriptor once it listens.
    Xvfb -displayfd 3 "${options[@]}" 3>"$dir/xvfb.display" >/dev/null 2>"$dir/xvfb.log" &
    XVFB_PID=$!
  fi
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
  display=":$(head -1 "$dir/xvfb.display")"
  (umask 077 && xauth -q -f "$dir/xvfb.client-key" add "$display" MIT-MAGIC-COOKIE-1 "$(cat "$dir/xvfb.cookie")") ||
    { echo "xauth cannot write the clients' key in $dir" >&2; xvfb_stop; return 1; }
  export DISPLAY=$display XAUTHORITY="$dir/xvfb.client-key"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  if ! until_true 30 xdotool getdisplaygeometry >/dev/null 2>&1; then
    if ! kill -0 "$XVFB_PID" 2>/dev/null; then
      echo "Xvfb on $DISPLAY ended at start-up: $(cat "$dir/xvfb.log")" >&2
    else
      echo "Xvfb on $DISPLAY accepts no clients: $(cat "$dir/xvfb.log")" >&2
    fi
    xvfb_stop
    return 1
  fi
}

# xvfb_stop: ends the server xvfb_start started, and the window manager
# wm_start started on it, if they run.
xvfb_stop() {
  stop_process "$WM_PID"
  WM_PID=""
  stop_process "$XVFB_PID"
  XVFB_PID=""
}

# wm_start DIR: starts a window manager (openbox) on the screen and waits
# until it manages windows (it names itself on the root window); its log
# is DIR/wm.log and WM_PID its process. Returns 1, saying why, when it
# does not within 30 seconds.
wm_start() {
  local dir=$1
  openbox --sm-disable >"$dir/wm.log" 2>&1 &
  WM_PID=$!
  wm_named() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  if ! until_true 30 wm_named; then
    echo "the window manager did not start on $DISPLAY: $(cat "$dir/wm.log")" >&2
    stop_process "$WM_PID"
    WM_PID=""
    return 1
  fi
}

# Run as a program: one command on a virtual screen of its own.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  usage="usage: scripts/xvfb_session.sh run [--size WIDTHxHEIGHT] -- COMMAND [ARG...]"
  [ "${1:-}" = run ] || { echo "$usage" >&2; exit 2; }
  shift
  size=1920x1080
  if [ "${1:-}" = --size ]; then
    size=${2:-}
    shift 2 || { echo "$usage" >&2; exit 2; }
  fi
  [[ "$size" =~ ^[1-9][0-9]{0,4}x[1-9][0-9]{0,4}$ ]] || { echo "xvfb_session.sh: bad size '$size'; $usage" >&2; exit 2; }
  [ "${1:-}" = -- ] && [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
  shift
  session_dir=$(mktemp -d)
  child_pid=""
  # The command ends with the session: asked to end, it is asked too.
  on_signal() { [ -n "$child_pid" ] && kill -s "$1" "$child_pid" 2>/dev/null; }
  trap 'on_signal TERM' TERM
  trap 'on_signal INT' INT
  trap 'on_signal HUP' HUP
  trap 'stop_process "$child_pid"; xvfb_stop; rm -rf "$session_dir"' EXIT
  xvfb_start "${size%x*}" "${size#*x}" "$session_dir" || exit 1
  "$@" &
  child_pid=$!
  # wait returns early for each signal trapped: wait again until it ends.
  while :; do
    wait "$child_pid"
    status=$?
    kill -0 "$child_pid" 2>/dev/null || break
  done
  child_pid=""
  exit "$status"
fi
