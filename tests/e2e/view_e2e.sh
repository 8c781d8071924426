#!/usr/bin/env bash
# Views on the real viewer, on a virtual X display: a picture vexlor-snap
# wrote opens in the viewer (vexlor PICTURE.png, and vexlor --view=VIEW)
# at the very same pixels; F12's picture of it equals it and carries a view
# that draws it again; Ctrl+C prints the view; Shift+F12, Ctrl+F12 and M
# save an SVG, a PDF and a model, and the SVG opens at the same pixels; a picture without a view and
# a broken view are refused with status 2 and the reason.
#   usage: view_e2e.sh VEXLOR VEXLOR_SNAP VEXLOR_IMAGE_PROBE
# Needs Xvfb, xdotool and xwd (./test.sh installs them).
set -u
. "$(dirname "$0")/../../scripts/xvfb_session.sh"
. "$(dirname "$0")/e2e_lib.sh"
vexlor=$1
snap=$2
probe=$3
screen_w=640
screen_h=480

require_tools Xvfb xdotool xwd

start_session

differ_from() { diff_facts=$("$probe" diff "$1" "$2") && eval "$diff_facts"; }
same_as() { shoot && differ_from "$1" "$shot" && [ "$differ" -eq 0 ]; }

# A paused view: the viewer shows it and nothing moves it, whatever the
# pointer does at the start.
"$snap" --size ${screen_w}x$screen_h key:6 move:420,170 key:Down frames:23 key:P snap:"$tmp/snap.png" ||
  die "vexlor-snap could not draw the view"
view=$("$probe" view "$tmp/snap.png") || die "vexlor-snap's picture carries no view"

# Refusals come before any window, so they need no display.
"$snap" --size 64x64 icon:32:"$tmp/icon.png" || die "vexlor-snap could not draw an icon"
"$vexlor" "$tmp/icon.png" >/dev/null 2>"$tmp/err"
status=$?
[ "$status" -eq 2 ] && grep -qF "carries no Vexlor view" "$tmp/err" ||
  die "a picture without a view: status $status, '$(cat "$tmp/err")'"
"$vexlor" "--view=${view%??}" >/dev/null 2>"$tmp/err"
status=$?
[ "$status" -eq 2 ] && grep -qF "bad view for '--view'" "$tmp/err" ||
  die "a view cut short: status $status, '$(cat "$tmp/err")'"
echo "ok: a picture without a view and a broken view are refused with the reason"

xvfb_start "$screen_w" "$screen_h" "$tmp" || die "no virtual X screen (see above)"
echo "ok: Xvfb on $DISPLAY"

# start_viewer ARG...: the viewer full screen, pictures to $tmp/pictures.
start_viewer() {
  mkdir -p "$tmp/pictures"
  XDG_PICTURES_DIR="$tmp/pictures" "$vexlor" "$@" >"$tmp/viewer.out" 2>"$tmp/viewer.err" &
  viewer_pid=$!
  window_shown() { xdotool search --onlyvisible --name '^Vexlor( |$)' >/dev/null 2>&1; }
  until_true 60 window_shown || die "no window named Vexlor appeared: $(cat "$tmp/viewer.err")"
}

# ---- vexlor PICTURE.png: the screen is the picture (once the hint went). ----
start_viewer "$tmp/snap.png"
until_true 60 same_as "$tmp/snap.png" || die "the viewer never showed the picture's view ($differ pixels differ)"
echo "ok: vexlor PICTURE.png shows the picture's pixels"

# ---- F12: the same pixels, and a view that draws them again. ----
xdotool key F12
saved() { [ -s "$tmp/viewer.out" ]; }
until_true 30 saved || die "F12 printed no path: $(cat "$tmp/viewer.err")"
path=$(head -1 "$tmp/viewer.out")
[ -f "$path" ] || die "F12 printed '$path', which does not exist"
differ_from "$tmp/snap.png" "$path" && [ "$differ" -eq 0 ] || die "F12's picture differs from vexlor-snap's in $differ pixels"
f12_view=$("$probe" view "$path") || die "F12's picture carries no view"
"$snap" --size ${screen_w}x$screen_h "view:$f12_view" snap:"$tmp/again.png" || die "F12's view was refused by vexlor-snap"
differ_from "$tmp/snap.png" "$tmp/again.png" && [ "$differ" -eq 0 ] || die "F12's view draws $differ other pixels"
echo "ok: F12's picture equals vexlor-snap's, and its view draws it again"

# ---- Ctrl+C prints the view. ----
xdotool key ctrl+c
printed() { [ "$(wc -l <"$tmp/viewer.out")" -ge 2 ]; }
until_true 30 printed || die "Ctrl+C printed nothing: $(cat "$tmp/viewer.err")"
copied=$(sed -n 2p "$tmp/viewer.out")
"$snap" --size ${screen_w}x$screen_h "view:$copied" snap:"$tmp/copied.png" || die "the view Ctrl+C printed was refused"
differ_from "$tmp/snap.png" "$tmp/copied.png" && [ "$differ" -eq 0 ] || die "Ctrl+C's view draws $differ other pixels"
echo "ok: Ctrl+C prints the view"

# ---- Shift+F12, Ctrl+F12, M: an SVG, a PDF and an STL model beside F12's
# PNG, the pictures carrying the same view. ----
line=2
for keys in shift+F12 ctrl+F12 m; do
  line=$((line + 1))
  xdotool key "$keys"
  printed_line() { [ "$(wc -l <"$tmp/viewer.out")" -ge "$line" ]; }
  until_true 30 printed_line || die "$keys printed no path: $(cat "$tmp/viewer.err")"
  path=$(sed -n "${line}p" "$tmp/viewer.out")
  [ -s "$path" ] && [ "$(dirname "$path")" = "$tmp/pictures" ] || die "$keys printed '$path', which is no picture in the folder"
  case $keys in
    shift+F12) svg=$path; [ "${path##*.}" = svg ] && grep -qF "<vexlor:view>$f12_view</vexlor:view>" "$path" ||
                 die "Shift+F12 saved no SVG with F12's view: $path" ;;
    ctrl+F12) [ "${path##*.}" = pdf ] && [ "$(head -c 5 "$path")" = "%PDF-" ] && grep -qaF "/Subject ($f12_view)" "$path" ||
                die "Ctrl+F12 saved no PDF with F12's view: $path" ;;
    m) [ "${path##*.}" = stl ] && [ "$(head -c 12 "$path")" = "binary STL: " ] || die "M saved no STL model: $path" ;;
  esac
done
echo "ok: Shift+F12, Ctrl+F12 and M save an SVG and a PDF with the view and an STL model"
stop_process "$viewer_pid"
viewer_pid=""

# ---- vexlor PICTURE.svg: the view the SVG carries. ----
start_viewer "$svg"
until_true 60 same_as "$tmp/snap.png" || die "vexlor PICTURE.svg never showed the picture's view ($differ pixels differ)"
echo "ok: vexlor PICTURE.svg shows the picture's pixels"
stop_process "$viewer_pid"
viewer_pid=""

# ---- vexlor --view=VIEW. ----
start_viewer "--view=$view"
until_true 60 same_as "$tmp/snap.png" || die "vexlor --view never showed the view ($differ pixels differ)"
echo "ok: vexlor --view=VIEW shows the view's pixels"
echo "view e2e: all passed"
