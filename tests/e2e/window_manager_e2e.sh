#!/usr/bin/env bash
# Full screen through a real window manager (openbox) on a virtual X screen:
# the viewer starts full screen with the manager's full-screen state
# (_NET_WM_STATE_FULLSCREEN) at (0,0) of the screen's size, showing what
# vexlor-snap draws at that size; F11 gives a framed window and F11 again
# full screen, each time with the state and the place that go with it;
# leaving full screen brings back the window's earlier size and place, and
# --window=800x600 goes full screen and back to its 800x600 at its place;
# a window destroyed by another client ends the viewer cleanly.
#   usage: window_manager_e2e.sh VEXLOR VEXLOR_SNAP VEXLOR_IMAGE_PROBE
# Needs Xvfb, xauth, xdotool, xwd, xprop, xwininfo and openbox (./test.sh
# installs them).
set -u
. "$(dirname "$0")/../../scripts/xvfb_session.sh"
. "$(dirname "$0")/e2e_lib.sh"
vexlor=$1
snap=$2
probe=$3
screen_w=1024
screen_h=768

require_tools Xvfb xauth xdotool xwd xprop xwininfo openbox

start_session

xvfb_start "$screen_w" "$screen_h" "$tmp" || die "no virtual X screen (see above)"
wm_start "$tmp" || die "no window manager (see above)"
echo "ok: Xvfb on $DISPLAY with openbox managing its windows"
# The pointer rests at the centre of the screen: no turning.
xdotool mousemove $((screen_w / 2)) $((screen_h / 2)) || die "xdotool cannot move the pointer"
"$snap" --size "${screen_w}x$screen_h" snap:"$tmp/screen.png" || die "vexlor-snap failed"

# The window of the viewer now running, never one of a viewer before it.
viewer_window() { window=$(xdotool search --onlyvisible --pid "$viewer_pid" --name '^Vexlor( |$)' 2>/dev/null | head -1); [ -n "$window" ]; }
# place: the window's client area as "X,Y WxH" on the screen.
place() {
  xwininfo -id "$window" 2>/dev/null | awk '
    /Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF}
    END {print x "," y " " w "x" h}'
}
full_screen_state() { xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }
is_full_screen() { [ "$(place)" = "0,0 ${screen_w}x$screen_h" ] && full_screen_state; }
# is_window PLACE: a window at PLACE ("X,Y WxH"), without the state; with
# PLACE empty, any window smaller than the screen.
is_window() {
  full_screen_state && return 1
  if [ -n "$1" ]; then [ "$(place)" = "$1" ]; else [ "$(place)" != "0,0 ${screen_w}x$screen_h" ]; fi
}
# key KEY: pressed as a user would, on the viewer's window made active
# through the manager.
key() { xdotool windowactivate --sync "$window" 2>/dev/null; xdotool key "$1"; }
same_as_snap() { shoot && facts=$("$probe" diff "$shot" "$tmp/screen.png") && eval "$facts" && [ "$differ" -eq 0 ]; }
quit_viewer() {
  key Escape
  gone() { ! kill -0 "$viewer_pid" 2>/dev/null; }
  until_true 5 gone || die "vexlor still runs 5 seconds after Escape"
  wait "$viewer_pid"; local status=$?
  viewer_pid=""
  [ "$status" -eq 0 ] || die "vexlor exited $status: $(cat "$tmp/viewer.err")"
}

# ---- Started full screen (the default), then F11, F11, F11. ----
"$vexlor" >"$tmp/viewer.out" 2>"$tmp/viewer.err" &
viewer_pid=$!
until_true 60 viewer_window || die "no window named Vexlor appeared: $(cat "$tmp/viewer.err")"
until_true 30 is_full_screen || die "started full screen, the window is at $(place), state: $(xprop -id "$window" _NET_WM_STATE)"
until_true 30 same_as_snap || die "the full-screen picture differs from vexlor-snap's in $differ pixels"
echo "ok: the viewer starts full screen through the manager: $(place), $(xprop -id "$window" _NET_WM_STATE)"
key F11
until_true 30 is_window "" || die "F11 did not leave full screen: $(place), $(xprop -id "$window" _NET_WM_STATE)"
windowed=$(place)
echo "ok: F11 leaves full screen for a framed window at $windowed"
key F11
until_true 30 is_full_screen || die "F11 again is not full screen: $(place), $(xprop -id "$window" _NET_WM_STATE)"
# The framed window's centre was not under the pointer, so the figure
# turned meanwhile; Space brings back the starting orientation, and the
# pointer at the centre again stops the turning.
key space
until_true 30 same_as_snap || die "full screen after F11 differs from vexlor-snap's in $differ pixels"
echo "ok: F11 again: full screen at (0,0), the picture as vexlor-snap draws it"
key F11
until_true 30 is_window "$windowed" || die "F11 a third time: $(place), not the window at $windowed"
echo "ok: F11 a third time brings back the window at $windowed"
quit_viewer

# ---- --window=800x600: full screen and back to its size and place. ----
"$vexlor" --window=800x600 >"$tmp/viewer.out" 2>"$tmp/viewer.err" &
viewer_pid=$!
until_true 60 viewer_window || die "no window named Vexlor appeared: $(cat "$tmp/viewer.err")"
has_size() { [[ "$(place)" == *" 800x600" ]]; }
until_true 30 has_size || die "--window=800x600 opened at $(place)"
windowed=$(place)
key F11
until_true 30 is_full_screen || die "F11 from 800x600 is not full screen: $(place), $(xprop -id "$window" _NET_WM_STATE)"
key F11
until_true 30 is_window "$windowed" || die "F11 again: $(place), not the window at $windowed"
echo "ok: --window=800x600 at $windowed goes full screen and comes back to $windowed"
quit_viewer

# ---- Its window destroyed by another client, full screen and not. ----
for start in full-screen window; do
  if [ "$start" = window ]; then "$vexlor" --window=640x480 >"$tmp/viewer.out" 2>"$tmp/viewer.err" &
  else "$vexlor" >"$tmp/viewer.out" 2>"$tmp/viewer.err" &
  fi
  viewer_pid=$!
  until_true 60 viewer_window || die "no window named Vexlor appeared: $(cat "$tmp/viewer.err")"
  [ "$start" = window ] || until_true 30 is_full_screen || die "not full screen: $(place)"
  xdotool windowclose "$window"
  gone() { ! kill -0 "$viewer_pid" 2>/dev/null; }
  until_true 5 gone || die "$start: vexlor still runs 5 seconds after its window was destroyed"
  wait "$viewer_pid"; status=$?
  viewer_pid=""
  [ "$status" -eq 0 ] && [ ! -s "$tmp/viewer.err" ] ||
    die "$start: its window destroyed, vexlor exited $status saying: $(cat "$tmp/viewer.err")"
done
echo "ok: a window destroyed by another client, full screen or not, ends the viewer cleanly"
echo "window_manager: all checks passed"
