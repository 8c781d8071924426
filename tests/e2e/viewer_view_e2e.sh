#!/usr/bin/env bash
# The real viewer's view commands on a virtual X display: a still picture
# costs next to no CPU (under 5 % of a core over 2 seconds); F12 saves the
# picture on the screen as a PNG in XDG_PICTURES_DIR, equal to the screen's
# pixels, and prints its path; the start hint and the note go by themselves
# and leave the picture as it was; F1 shows the help over the picture and
# hides it again; a window over the picture and gone again leaves all of it
# as it was; P holds a turning figure still; F12 just before Escape still
# writes its picture and prints the path before the viewer ends.
#   usage: viewer_view_e2e.sh VEXLOR VEXLOR_IMAGE_PROBE
# Needs Xvfb, xauth, xdotool, xwd and xlogo (./test.sh installs them).
set -u
. "$(dirname "$0")/../../scripts/xvfb_session.sh"
. "$(dirname "$0")/e2e_lib.sh"
vexlor=$1
probe=$2
screen_w=800
screen_h=600

require_tools Xvfb xauth xdotool xwd xlogo

start_session

# same_as FILE: a new screenshot equals FILE.
same_as() { shoot && diff_facts=$("$probe" diff "$1" "$shot") && eval "$diff_facts" && [ "$differ" -eq 0 ]; }
changed_from() { shoot && diff_facts=$("$probe" diff "$1" "$shot") && eval "$diff_facts" && [ "$differ" -gt 0 ]; }
# cpu_ticks PID: utime + stime in clock ticks.
cpu_ticks() { local s; s=$(<"/proc/$1/stat"); s=${s##*) }; set -- $s; echo $(( ${12} + ${13} )); }

xvfb_start "$screen_w" "$screen_h" "$tmp" || die "no virtual X screen (see above)"
echo "ok: Xvfb on $DISPLAY"

# The pointer at the centre asks for no turning: the picture stands still.
xdotool mousemove $((screen_w / 2)) $((screen_h / 2)) || die "xdotool cannot move the pointer"
mkdir "$tmp/pictures"
XDG_PICTURES_DIR="$tmp/pictures" "$vexlor" >"$tmp/viewer.out" 2>"$tmp/viewer.err" &
viewer_pid=$!
window_shown() { xdotool search --onlyvisible --name '^Vexlor( |$)' >/dev/null 2>&1; }
until_true 60 window_shown || die "no window named Vexlor appeared: $(cat "$tmp/viewer.err")"

# ---- The start hint shows, then goes by itself. ----
figure_drawn() { shoot && [ "$centre_lit" -gt 0 ]; }
until_true 60 figure_drawn || die "no figure appeared"
hinted="$tmp/hinted.xwd"; cp "$shot" "$hinted"
# settled: two screenshots 0.5 s apart are equal.
settled() { shoot || return 1; local before=$shot; sleep 0.5; same_as "$before"; }
until_true 30 changed_from "$hinted" || die "the start hint never went"
until_true 30 settled || die "the picture does not stand still"
still="$tmp/still.xwd"; cp "$shot" "$still"
echo "ok: the start hint went by itself"

# ---- A still picture costs next to no CPU. ----
hz=$(getconf CLK_TCK)
c0=$(cpu_ticks "$viewer_pid"); t0=$(date +%s%N)
sleep 2
c1=$(cpu_ticks "$viewer_pid"); t1=$(date +%s%N)
# CPU share in tenths of a percent of one core.
share=$(( (c1 - c0) * 1000000000 / hz * 1000 / (t1 - t0) ))
[ "$share" -lt 50 ] || die "a still picture took $((share / 10)).$((share % 10)) % of a core over 2 seconds"
same_as "$still" || die "the still picture changed by itself ($differ pixels)"
echo "ok: a still picture took $((share / 10)).$((share % 10)) % of a core over 2 seconds"

# ---- F12 saves the picture on the screen. ----
xdotool key F12
saved() { [ -s "$tmp/viewer.out" ]; }
until_true 30 saved || die "F12 printed no path: $(cat "$tmp/viewer.err")"
path=$(head -1 "$tmp/viewer.out")
case "$path" in
  "$tmp/pictures/vexlor-"*.png) ;;
  *) die "F12 saved to '$path', not a dated file in XDG_PICTURES_DIR" ;;
esac
[ -f "$path" ] || die "F12 printed $path, which does not exist"
diff_facts=$("$probe" diff "$still" "$path") && eval "$diff_facts" || die "cannot compare $path"
[ "$differ" -eq 0 ] || die "the saved picture and the screen differ in $differ pixels"
echo "ok: F12 saved $path, equal to the screen's pixels"
until_true 10 changed_from "$still" || die "no note showed the path"
until_true 30 same_as "$still" || die "the note never went, or took the picture with it ($differ pixels differ)"
echo "ok: the note showed and went, the picture as it was"

# ---- F1 shows the help over the picture; H hides it again. ----
xdotool key F1
until_true 10 changed_from "$still" || die "F1 showed no help"
sleep 0.3; shoot; helped=$lit
xdotool key h
until_true 10 same_as "$still" || die "H did not hide the help ($differ pixels differ)"
echo "ok: F1 shows the help ($helped lit pixels against the picture's), H hides it"

# ---- A window over the picture and gone again: all of the picture comes
# back, its black parts too (the desktop keeps nothing of a window's
# pixels beneath another here). ----
xlogo -geometry 500x400+0+0 -bg white &
bare_pid=$!
until_true 10 changed_from "$still" || die "no other window showed over the picture"
stop_process "$bare_pid"; bare_pid=""
until_true 10 same_as "$still" || die "the picture did not all come back after a window over it went ($differ pixels differ)"
echo "ok: a window over the picture went, and all of the picture came back"

# ---- P holds a turning figure still; P again turns it on. ----
xdotool mousemove 600 450
until_true 10 changed_from "$still" || die "the figure did not turn"
xdotool key p
until_true 10 settled || die "P did not hold the figure still"
held=$shot
sleep 0.5
same_as "$held" || die "the paused picture changed ($differ pixels)"
xdotool key p
until_true 10 changed_from "$held" || die "P again did not turn the figure on"
echo "ok: P pauses and resumes the turning"

# ---- Escape right after F12: the picture is still written, its path printed. ----
xdotool key F12 Escape
gone() { ! kill -0 "$viewer_pid" 2>/dev/null; }
until_true 5 gone || die "vexlor still runs after Escape"
wait "$viewer_pid"; status=$?; viewer_pid=""
[ "$status" -eq 0 ] || die "vexlor exited $status: $(cat "$tmp/viewer.err")"
[ "$(wc -l <"$tmp/viewer.out")" -eq 2 ] || die "F12 just before Escape printed no path: $(cat "$tmp/viewer.out")"
last=$(tail -1 "$tmp/viewer.out")
facts=$("$probe" stats "$last") && eval "$facts" || die "F12 just before Escape left no readable picture at $last"
[ "$width" -eq "$screen_w" ] && [ "$height" -eq "$screen_h" ] ||
  die "F12 just before Escape wrote a ${width}x${height} picture"
echo "ok: F12 just before Escape saved $last"
echo "viewer_view_e2e: all checks passed"
