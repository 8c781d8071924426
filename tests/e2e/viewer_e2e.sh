#!/usr/bin/env bash
# The real viewer on a real (virtual) X display: it covers the screen with
# the 16-cell on black, turns when the pointer moves, shows another figure
# on key 5 and names it in the title, shows the status line on I, hints how
# to get back from an empty picture and does on Backspace, comes back to the
# starting picture on Space, quits with status 0 on Escape, and without any
# display refuses to start with a clear message.
# Its first picture is the one vexlor-snap draws, to the pixel.
#   usage: viewer_e2e.sh VEXLOR VEXLOR_SNAP VEXLOR_IMAGE_PROBE
# Needs Xvfb, xauth, xdotool and xwd (./test.sh installs them). Waits are loops
# with generous limits, so a busy machine only makes the test slower.
set -u
. "$(dirname "$0")/../../scripts/xvfb_session.sh"
. "$(dirname "$0")/e2e_lib.sh"
vexlor=$1
snap=$2
probe=$3
screen_w=1024
screen_h=768

require_tools Xvfb xauth xdotool xwd

start_session



# ---- No display at all: a clear refusal, status 1. ----
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$vexlor" >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 1 ] || die "without a display vexlor exited $status, expected 1"
grep -q "cannot open a display" "$tmp/err" || die "without a display vexlor said: $(cat "$tmp/err")"
echo "ok: without a display: $(grep -m1 "cannot open a display" "$tmp/err")"

# ---- A virtual screen on a free display. ----
xvfb_start "$screen_w" "$screen_h" "$tmp" || die "no virtual X screen (see above)"
echo "ok: Xvfb on $DISPLAY"

# The pointer rests at the centre, where it asks for no turning at all.
xdotool mousemove $((screen_w / 2)) $((screen_h / 2)) || die "xdotool cannot move the pointer"

window_shown() { xdotool search --onlyvisible --name '^Vexlor( |$)' >"$tmp/window" 2>/dev/null; }
# viewer_settled: the window is shown (viewer_exited=0) or the viewer ended
# without one (viewer_exited=1).
viewer_settled() {
  viewer_exited=0
  window_shown && return 0
  kill -0 "$viewer_pid" 2>/dev/null && return 1
  viewer_exited=1
}
# Now and then, on a heavily loaded machine, the X server refuses the
# viewer's connection although it served xdotool a moment before; the
# viewer then rightly ends at once with "cannot open a display". That is
# the server's doing, not the viewer's, and such a start, and only such a
# start, is tried again, at most 3 times in all.
for attempt in 1 2 3; do
  started=$SECONDS
  "$vexlor" >"$tmp/viewer.out" 2>"$tmp/viewer.err" &
  viewer_pid=$!
  until_true 60 viewer_settled || die "no window named Vexlor appeared: $(cat "$tmp/viewer.err")"
  [ "$viewer_exited" -eq 0 ] && break
  wait "$viewer_pid"
  status=$?
  viewer_pid=""
  if [ "$status" -eq 1 ] && [ $((SECONDS - started)) -le 10 ] && [ "$attempt" -lt 3 ] &&
     grep -q "cannot open a display" "$tmp/viewer.err"; then
    echo "retry: attempt $attempt of 3 could not open $DISPLAY: $(grep -m1 "cannot open a display" "$tmp/viewer.err")"
    continue
  fi
  die "vexlor exited $status without showing a window: $(cat "$tmp/viewer.err")"
done
window=$(head -1 "$tmp/window")
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry" | grep -q "Position: 0,0" || die "the window is not at the top-left corner: $geometry"
echo "$geometry" | grep -q "Geometry: ${screen_w}x${screen_h}" || die "the window does not cover the screen: $geometry"
echo "ok: window $window covers the ${screen_w}x${screen_h} screen"

# ---- The first picture: the 16-cell, standing still, on black. ----
figure_drawn() { shoot && [ "$centre_lit" -gt 0 ]; }
until_true 60 figure_drawn || die "no figure appeared near the centre of the screen"
[ "$width" -eq "$screen_w" ] && [ "$height" -eq "$screen_h" ] || die "screenshot is ${width}x$height"
[ "$corners_lit" -eq 0 ] || die "the corners are not black ($corners_lit lit pixels)"
# The start hint stands over the picture for a few seconds, then goes.
"$snap" --size "${screen_w}x${screen_h}" snap:"$tmp/snap.png" || die "vexlor-snap failed"
same_as_snap() { shoot && diff_facts=$("$probe" diff "$shot" "$tmp/snap.png") && eval "$diff_facts" && [ "$differ" -eq 0 ]; }
until_true 30 same_as_snap || die "the desktop's first picture and vexlor-snap's differ in $differ pixels"
echo "ok: the desktop's first picture is vexlor-snap's to the pixel"
start="$tmp/start.xwd"; cp "$shot" "$start"; start_lit=$lit
shoot; cp "$shot" "$tmp/start2.xwd"
diff_facts=$("$probe" diff "$start" "$tmp/start2.xwd") && eval "$diff_facts"
[ "$differ" -eq 0 ] || die "the figure moved before the pointer did ($differ pixels changed)"
echo "ok: 16-cell drawn on black and standing still ($start_lit lit pixels)"

# changed_from FILE: a new screenshot differs from FILE.
changed_from() { shoot && diff_facts=$("$probe" diff "$1" "$shot") && eval "$diff_facts" && [ "$differ" -gt 0 ]; }
# settled: two screenshots in a row are equal (the figure stopped turning).
settled() {
  shoot || return 1; local before=$shot
  sleep 0.2
  ! changed_from "$before"
}

# ---- Moving the pointer turns the figure. ----
xdotool mousemove 700 500
until_true 30 changed_from "$start" || die "the picture did not change after the pointer moved"
turned=$shot
until_true 30 changed_from "$turned" || die "the figure does not keep turning while the pointer rests"
echo "ok: the pointer off the centre turns the figure"

# ---- Back to the centre and Space: the starting picture again. ----
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
until_true 30 settled || die "the figure kept turning with the pointer at the centre"
xdotool key space
same_as_start() { shoot && diff_facts=$("$probe" diff "$start" "$shot") && eval "$diff_facts" && [ "$differ" -eq 0 ]; }
until_true 30 same_as_start || die "Space did not bring back the starting picture ($differ pixels differ)"
echo "ok: Space brings back the starting orientation"

# ---- Key 5: the 600-cell, far more lines than the 16-cell. ----
xdotool key 5
many_lit() { shoot && [ "$lit" -gt $((start_lit * 2)) ]; }
until_true 30 many_lit || die "key 5 did not show the 600-cell ($lit lit pixels against $start_lit)"
echo "ok: key 5 shows another figure ($lit lit pixels against $start_lit)"

# ---- The title names the figure, and a note names it for a moment. ----
title=$(xdotool getwindowname "$window")
[ "$title" = "Vexlor — 5/581 · the twelve · 600-cell" ] ||
  die "the window's title is '$title', expected 'Vexlor — 5/581 · the twelve · 600-cell'"
sleep 2.5
until_true 30 settled || die "the picture did not settle after the 600-cell's name went"
five="$tmp/five.xwd"; cp "$shot" "$five"
echo "ok: the title is '$title'"

# ---- I shows the status line over the picture; I again takes it away. ----
same_as() { shoot && diff_facts=$("$probe" diff "$1" "$shot") && eval "$diff_facts" && [ "$differ" -eq 0 ]; }
xdotool key i
until_true 30 changed_from "$five" || die "I showed no status line"
xdotool key i
until_true 30 same_as "$five" || die "the status line stayed after I again ($differ pixels differ)"
echo "ok: I shows and hides the status line"

# ---- A left-button drag to the top-left corner leaves nothing to see; after
# two seconds a note says so, and Backspace brings the figure back. ----
xdotool mousedown 1 mousemove 0 0 mouseup 1
empty() { shoot && [ "$lit" -eq 0 ]; }
until_true 30 empty || die "a drag to the top-left corner left $lit pixels lit"
hint() { shoot && [ "$lit" -gt 0 ] && [ "$centre_lit" -eq 0 ]; }
until_true 30 hint || die "no hint came over the empty picture"
xdotool key BackSpace
until_true 30 same_as "$five" || die "Backspace did not bring back the picture ($differ pixels differ)"
echo "ok: an empty picture shows a hint, and Backspace brings the figure back"

# ---- Escape: the program ends with status 0 within 2 seconds. ----
xdotool key Escape
gone() { ! kill -0 "$viewer_pid" 2>/dev/null; }
until_true 2 gone || die "vexlor still runs 2 seconds after Escape"
wait "$viewer_pid"
status=$?
viewer_pid=""
[ "$status" -eq 0 ] || die "vexlor exited $status after Escape: $(cat "$tmp/viewer.err")"
echo "ok: Escape ends vexlor with status 0"
echo "viewer_e2e: all checks passed"
