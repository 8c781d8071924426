#!/usr/bin/env bash
# The real viewer against what a hostile desktop does to it:
# - --window-id of an input-only window, and of a window destroyed just as
#   the viewer takes it over: one "vexlor:" line naming the window and the
#   reason, status 1, never Xlib's own report;
# - --window=8192x8192 (the largest size the option takes) on a 1024x768 screen: one line saying so, a window
#   of the screen's size, and SIGTERM ends it;
# - its window resized again and again to 16384x16384 from outside: it
#   goes back to the screen's size, and Escape ends it;
# - another program's window of 16384x16384: drawn in where the screen
#   shows it, and SIGINT ends it.
# Each end is awaited for at most 5 seconds (the viewer takes a fraction
# of one); before these were mended, the huge windows took a minute.
#   usage: hostile_x11_e2e.sh VEXLOR VEXLOR_BARE_WINDOW VANISHING_WINDOW_SO VEXLOR_IMAGE_PROBE
# Needs Xvfb, xauth, xdotool and xwd (./test.sh installs them).
set -u
. "$(dirname "$0")/../../scripts/xvfb_session.sh"
. "$(dirname "$0")/e2e_lib.sh"
vexlor=$1
bare_window=$2
vanishing=$3
probe=$4
screen_w=1024
screen_h=768

require_tools Xvfb xauth xdotool xwd

start_session

xvfb_start "$screen_w" "$screen_h" "$tmp" || die "no virtual X screen (see above)"
echo "ok: Xvfb on $DISPLAY"

# new_bare_window WIDTH HEIGHT [input-only]: another program's window, in
# place of the one before; sets $bare_id.
new_bare_window() {
  stop_process "$bare_pid"
  rm -f "$tmp/bare.id"
  "$bare_window" "$1" "$2" "hostile" ${3:+"$3"} >"$tmp/bare.id" 2>"$tmp/bare.err" &
  bare_pid=$!
  bare_ready() { [ -s "$tmp/bare.id" ]; }
  until_true 30 bare_ready || die "the bare window did not appear: $(cat "$tmp/bare.err")"
  bare_id=$(head -1 "$tmp/bare.id")
}

# refused WHAT FRAGMENT [ENV...]: the viewer, given --window-id=$bare_id,
# ends with status 1 and says exactly one line, naming the window and
# holding FRAGMENT.
refused() {
  local what=$1 fragment=$2 hex
  shift 2
  hex=$(printf '0x%x' "$bare_id")
  env "$@" timeout 30 "$vexlor" --window-id="$bare_id" >"$tmp/out" 2>"$tmp/err"
  local status=$?
  [ "$status" -eq 1 ] || die "$what: status $status, expected 1: $(cat "$tmp/err")"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || die "$what: more than one line: $(cat "$tmp/err")"
  grep -q "^vexlor: .*window $hex ($bare_id).*$fragment" "$tmp/err" || die "$what: the viewer said: $(cat "$tmp/err")"
  echo "ok: $what: $(cat "$tmp/err")"
}

# ---- Windows that cannot be taken over. ----
new_bare_window 300 200 input-only
refused "an input-only window" "input-only window, which has no pixels"
new_bare_window 300 200
refused "a window destroyed as the viewer takes it over" "destroyed while the viewer took it over" \
  LD_PRELOAD="$vanishing"
stop_process "$bare_pid"; bare_pid=""

# ends_within SECONDS: the viewer has ended within that time; sets $status.
ends_within() {
  gone() { ! kill -0 "$viewer_pid" 2>/dev/null; }
  until_true "$1" gone || return 1
  wait "$viewer_pid"; status=$?
  viewer_pid=""
}
viewer_window() { window=$(xdotool search --onlyvisible --name '^Vexlor( |$)' 2>/dev/null | head -1); [ -n "$window" ]; }
geometry_is() { xdotool getwindowgeometry "$1" 2>/dev/null | grep -q "Geometry: $2\$"; }

# ---- A window asked for larger than the screen. ----
"$vexlor" --window=8192x8192 >"$tmp/out" 2>"$tmp/err" &
viewer_pid=$!
until_true 30 viewer_window || die "no window named Vexlor appeared: $(cat "$tmp/err")"
until_true 10 geometry_is "$window" "${screen_w}x$screen_h" || die "the window is not the screen's size: $(xdotool getwindowgeometry "$window")"
said="vexlor: a window of 8192x8192 is larger than the largest screen (${screen_w}x$screen_h); it opens at ${screen_w}x$screen_h"
[ "$(cat "$tmp/err")" = "$said" ] || die "--window=8192x8192 said: $(cat "$tmp/err")"
kill -TERM "$viewer_pid"
ends_within 5 || die "--window=8192x8192: still running 5 seconds after SIGTERM"
[ "$status" -eq 0 ] || die "--window=8192x8192: status $status after SIGTERM"
echo "ok: --window=8192x8192 opens at the screen's size, says so in one line, and ends on SIGTERM"

# ---- Its window resized to 16384x16384 from outside, again and again. ----
"$vexlor" --window=640x480 >"$tmp/out" 2>"$tmp/err" &
viewer_pid=$!
until_true 30 viewer_window || die "no window named Vexlor appeared: $(cat "$tmp/err")"
for ((i = 0; i < 5; i++)); do
  xdotool windowsize "$window" 16384 16384
  xdotool windowsize "$window" 700 500
done
xdotool windowsize "$window" 16384 16384
until_true 10 geometry_is "$window" "${screen_w}x$screen_h" || die "resized from outside the window stays $(xdotool getwindowgeometry "$window")"
xdotool key --window "$window" Escape 2>/dev/null # the window may go before the key is up
ends_within 5 || die "after the resizes, still running 5 seconds after Escape"
[ "$status" -eq 0 ] || die "after the resizes, status $status after Escape: $(cat "$tmp/err")"
echo "ok: resized to 16384x16384 from outside, the window goes back to the screen's size; Escape ends it"

# ---- Another program's window of 16384x16384. ----
new_bare_window 16384 16384
"$vexlor" --window-id="$bare_id" >"$tmp/out" 2>"$tmp/err" &
viewer_pid=$!
# The bare window is grey; the viewer's picture is black but for the
# figure, so the screen's corners go black once it draws.
drawn() { shoot && [ "$corners_lit" -eq 0 ] && [ "$centre_lit" -gt 0 ]; }
until_true 30 drawn || die "the viewer did not draw in the huge window: $(cat "$tmp/err")"
kill -INT "$viewer_pid"
ends_within 5 || die "in a 16384x16384 window, still running 5 seconds after SIGINT"
[ "$status" -eq 0 ] || die "in a 16384x16384 window, status $status after SIGINT: $(cat "$tmp/err")"
echo "ok: another program's 16384x16384 window is drawn in where the screen shows it; SIGINT ends the viewer"
echo "hostile_x11: all checks passed"
