#!/usr/bin/env bash
# The viewer's command line and window modes on a real (virtual) X display:
# --help and --version answer without a window, a bad argument is refused
# with status 2 before any window, --window=800x600 opens an 800x600 window,
# F11 switches it to the screen's size and back, --figure=5 starts on the
# 600-cell, --turn turns the figure from the start, and --window-id (or
# --root with XSCREENSAVER_WINDOW) draws into a window another program
# made, following its size, and turns there by itself. Every still picture
# is compared with what vexlor-snap draws for the same size, to the pixel.
#   usage: cli_e2e.sh VEXLOR VEXLOR_SNAP VEXLOR_IMAGE_PROBE VEXLOR_BARE_WINDOW
# Needs Xvfb, xauth, xdotool and xwd (./test.sh installs them).
set -u
. "$(dirname "$0")/../../scripts/xvfb_session.sh"
. "$(dirname "$0")/e2e_lib.sh"
vexlor=$1
snap=$2
probe=$3
bare_window=$4
screen_w=1024
screen_h=768

require_tools Xvfb xauth xdotool xwd

start_session


# ---- Without any display: help, version and refusals need no window. ----
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$vexlor" "$@" >"$tmp/out" 2>"$tmp/err"; }
for flag in --help -h; do
  nodisplay "$flag"; status=$?
  [ "$status" -eq 0 ] || die "vexlor $flag exited $status: $(cat "$tmp/err")"
  head -1 "$tmp/out" | grep -q '^Usage: vexlor' || die "vexlor $flag printed no usage: $(head -3 "$tmp/out")"
  for word in --window --fullscreen --figure --window-id --root --version F11 Escape 600-cell; do
    grep -qF -- "$word" "$tmp/out" || die "vexlor $flag does not tell of $word"
  done
  [ ! -s "$tmp/err" ] || die "vexlor $flag wrote to stderr: $(cat "$tmp/err")"
done
echo "ok: --help and -h print the usage, options and controls, exit 0, no window"

nodisplay --version; status=$?
[ "$status" -eq 0 ] || die "vexlor --version exited $status: $(cat "$tmp/err")"
version=$(cat "$tmp/out")
[[ "$version" =~ ^vexlor\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || die "vexlor --version printed '$version'"
snap_version=$("$snap" --version) || die "vexlor-snap --version failed"
[ "${version#vexlor }" = "${snap_version#vexlor-snap }" ] || die "versions differ: '$version' and '$snap_version'"
echo "ok: --version: '$version', the same number as '$snap_version'"

while IFS='|' read -r args fragment; do
  read -ra words <<<"$args"
  nodisplay "${words[@]}"; status=$?
  [ "$status" -eq 2 ] || die "vexlor $args exited $status, expected 2: $(cat "$tmp/err")"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || die "vexlor $args said more than one line: $(cat "$tmp/err")"
  grep -qF -- "$fragment" "$tmp/err" || die "vexlor $args did not name '$fragment': $(cat "$tmp/err")"
  grep -qF -- "--help" "$tmp/err" || die "vexlor $args did not point to --help: $(cat "$tmp/err")"
  [ ! -s "$tmp/out" ] || die "vexlor $args wrote to stdout: $(cat "$tmp/out")"
done <<'EOF_CASES'
--frobnicate|'--frobnicate'
now|'now'
--window=800x0|'800x0'
--figure=13|'13'
--window-id=zero|'zero'
EOF_CASES
echo "ok: unknown options and bad values: one line naming them, pointing to --help, exit 2, no window"

# ---- A virtual screen. ----
xvfb_start "$screen_w" "$screen_h" "$tmp" || die "no virtual X screen (see above)"
echo "ok: Xvfb on $DISPLAY"
# The pointer rests at the centre of the screen, which is the centre of
# every window below too: no turning.
xdotool mousemove $((screen_w / 2)) $((screen_h / 2)) || die "xdotool cannot move the pointer"

shot_count=0
# same_as SNAP_PNG [WINDOW]: a screenshot (of the window, or of the whole
# screen) equals the picture; sets $differ and $shot.
same_as() {
  shot_count=$((shot_count + 1))
  shot="$tmp/shot$shot_count.xwd"
  if [ -n "${2:-}" ]; then xwd -id "$2" -silent >"$shot" 2>/dev/null || return 1
  else xwd -root -silent >"$shot" || return 1; fi
  local facts; facts=$("$probe" diff "$1" "$shot" 2>/dev/null) || return 1
  eval "$facts"
  [ "$differ" -eq 0 ]
}
# geometry_is WINDOW WxH
geometry_is() { xdotool getwindowgeometry "$1" 2>/dev/null | grep -q "Geometry: $2\$"; }
start_viewer() {
  "$vexlor" "$@" >"$tmp/viewer.out" 2>"$tmp/viewer.err" &
  viewer_pid=$!
}
viewer_window() {
  window=$(xdotool search --onlyvisible --name '^Vexlor( |$)' 2>/dev/null | head -1)
  [ -n "$window" ] || { kill -0 "$viewer_pid" 2>/dev/null || die "vexlor ended: $(cat "$tmp/viewer.err")"; return 1; }
}
quit_viewer() {
  xdotool key Escape
  gone() { ! kill -0 "$viewer_pid" 2>/dev/null; }
  until_true 5 gone || die "vexlor still runs 5 seconds after Escape"
  wait "$viewer_pid"; local status=$?
  viewer_pid=""
  [ "$status" -eq 0 ] || die "vexlor exited $status: $(cat "$tmp/viewer.err")"
}

"$snap" --size 800x600 snap:"$tmp/800x600.png" || die "vexlor-snap failed"
"$snap" --size "${screen_w}x$screen_h" snap:"$tmp/screen.png" || die "vexlor-snap failed"
"$snap" --size "${screen_w}x$screen_h" key:5 snap:"$tmp/screen-5.png" || die "vexlor-snap failed"
"$snap" --size 640x480 snap:"$tmp/640x480.png" || die "vexlor-snap failed"
"$snap" --size 300x200 snap:"$tmp/300x200.png" || die "vexlor-snap failed"

# ---- --window=800x600, then F11 and F11 again. ----
start_viewer --window=800x600
until_true 60 viewer_window || die "no window named Vexlor appeared: $(cat "$tmp/viewer.err")"
until_true 30 geometry_is "$window" 800x600 || die "the window is not 800x600: $(xdotool getwindowgeometry "$window")"
until_true 30 same_as "$tmp/800x600.png" "$window" || die "the 800x600 window differs from vexlor-snap's in $differ pixels"
echo "ok: --window=800x600 opens an 800x600 window showing the 16-cell as vexlor-snap draws it"

xdotool key F11
until_true 30 geometry_is "$window" "${screen_w}x$screen_h" ||
  die "F11 did not cover the screen: $(xdotool getwindowgeometry "$window")"
xdotool getwindowgeometry "$window" | grep -q "Position: 0,0" || die "full screen is not at 0,0: $(xdotool getwindowgeometry "$window")"
until_true 30 same_as "$tmp/screen.png" || die "full screen after F11 differs from vexlor-snap's in $differ pixels"
echo "ok: F11 switches to the screen's size, the figure centred as in a fresh full-screen viewer"
xdotool key F11
until_true 30 geometry_is "$window" 800x600 || die "F11 again did not bring back 800x600: $(xdotool getwindowgeometry "$window")"
until_true 30 same_as "$tmp/800x600.png" "$window" || die "back at 800x600 the window differs in $differ pixels"
echo "ok: F11 again brings back the 800x600 window"
quit_viewer

# ---- --figure=5: the 600-cell from the start. ----
start_viewer --figure=5
until_true 60 viewer_window || die "no window named Vexlor appeared: $(cat "$tmp/viewer.err")"
until_true 30 same_as "$tmp/screen-5.png" || die "--figure=5 differs from vexlor-snap key:5 in $differ pixels"
echo "ok: --figure=5 starts on the 600-cell"
quit_viewer

# ---- --turn: the figure turns from the start, though the pointer rests
# at the centre, where it would ask for no turning. ----
start_viewer --turn=0.01,0.005
until_true 60 viewer_window || die "no window named Vexlor appeared: $(cat "$tmp/viewer.err")"
screen_turning() {
  xwd -root -silent >"$tmp/turn-a.xwd" && sleep 0.3 && xwd -root -silent >"$tmp/turn-b.xwd" || return 1
  local facts; facts=$("$probe" diff "$tmp/turn-a.xwd" "$tmp/turn-b.xwd") && eval "$facts" && [ "$differ" -gt 0 ]
}
sleep 1
until_true 30 screen_turning || die "--turn=0.01,0.005: the figure does not turn"
echo "ok: --turn turns the figure from the start"
quit_viewer

# ---- A window another program made: --window-id, then --root. ----
"$bare_window" 640 480 "bare window" >"$tmp/bare.id" 2>"$tmp/bare.err" &
bare_pid=$!
bare_ready() { [ -s "$tmp/bare.id" ]; }
until_true 30 bare_ready || die "the bare window did not appear: $(cat "$tmp/bare.err")"
bare_id=$(head -1 "$tmp/bare.id")
# A screen saver's figure turns and tours by itself; --turn=0,0 --tour=0
# hold it still, so that its pictures can be compared with vexlor-snap's.
for mode in window-id root; do
  xdotool windowsize "$bare_id" 640 480
  if [ "$mode" = window-id ]; then
    start_viewer --window-id="$bare_id" --turn=0,0 --tour=0
  else
    XSCREENSAVER_WINDOW=$(printf '0x%x' "$bare_id") start_viewer --root --turn=0,0 --tour=0
  fi
  until_true 60 same_as "$tmp/640x480.png" "$bare_id" ||
    die "--$mode: the other program's window differs from vexlor-snap's in $differ pixels: $(cat "$tmp/viewer.err")"
  xdotool windowsize "$bare_id" 300 200
  until_true 30 same_as "$tmp/300x200.png" "$bare_id" ||
    die "--$mode: resized to 300x200 the window differs from vexlor-snap's in $differ pixels"
  stop_process "$viewer_pid"; viewer_pid=""
  echo "ok: --$mode draws into another program's window and follows its size"
done

# Left to itself, a screen saver's figure turns: with no pointer over the
# window, two pictures in a row differ.
xdotool windowsize "$bare_id" 640 480
XSCREENSAVER_WINDOW=$(printf '0x%x' "$bare_id") start_viewer --root
window_stats() { xwd -id "$1" -silent >"$2" 2>/dev/null && local facts && facts=$("$probe" stats "$2") && eval "$facts"; }
turning() {
  window_stats "$bare_id" "$tmp/turn-a.xwd" && [ "$centre_lit" -gt 0 ] || return 1
  sleep 0.3
  window_stats "$bare_id" "$tmp/turn-b.xwd" && [ "$centre_lit" -gt 0 ] || return 1
  local facts; facts=$("$probe" diff "$tmp/turn-a.xwd" "$tmp/turn-b.xwd") && eval "$facts" && [ "$differ" -gt 0 ]
}
until_true 60 turning || die "--root: the screen saver's figure does not turn by itself: $(cat "$tmp/viewer.err")"
stop_process "$viewer_pid"; viewer_pid=""
echo "ok: --root turns the figure by itself"

# An id that names no window: a clear refusal.
"$vexlor" --window-id=0x3039 >"$tmp/out" 2>"$tmp/err"; status=$?
[ "$status" -eq 1 ] || die "--window-id of no window exited $status, expected 1"
grep -q "there is no window" "$tmp/err" || die "--window-id of no window said: $(cat "$tmp/err")"
echo "ok: --window-id of no window: $(cat "$tmp/err")"
echo "cli_e2e: all checks passed"
