#!/usr/bin/env bash
# The real viewer's own speed: vexlor (Release, -O2) on a virtual X screen
# of 1920x1080x24 and then of 3840x2160x24 shows each of the twelve figures
# in turn and then the omnitruncated 120-cell, turning (the pointer a third
# of the way from the centre to the bottom-right corner, one press of Down),
# each measured over a window of SECONDS_TO_MEASURE (default 3) once the
# notes over the picture have gone (the start's hint after 4 s, a new
# figure's name after 2 s) and half a second of turning at the least: the
# frames it presents per second and the CPU it and Xvfb use (utime + stime
# from /proc/<pid>/stat at both ends of the window). What a note costs is
# measured once, with the status line (I) shown over the 120-cell.
# At 1920x1080 it then sweeps the uniform family (FAMILY=0 leaves it out):
# the polychora and polyhedral prisms and a sample of the duoprisms and
# antiprismatic prisms, FAMILY_SECONDS (default 1) each.
#
# The frames are counted without touching the program: bench/present_counter.c
# is built into a shim that LD_PRELOAD puts in front of SDL's present calls.
#
#   usage: bench/viewer_fps.sh [MARKDOWN_OUT]
# Prints the results; with MARKDOWN_OUT also writes them as the section of
# BENCHMARKS.md that bench/run.sh includes.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/xvfb_session.sh

out_md=${1:-}
seconds=${SECONDS_TO_MEASURE:-3}
family=${FAMILY:-1}
family_seconds=${FAMILY_SECONDS:-1}
sizes=${SIZES:-"1920x1080 3840x2160"}
keys=(1 2 3 4 5 6 7 8 9 0 e r)
names=(16-cell tesseract compound 24-cell 600-cell 120-cell 5-cell linked-circles great-hexagons torus-grid
  icosa-meridians icosa-layers)

scripts/ensure_packages.sh cmake g++ make pkg-config libsdl2-dev libxext-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev xvfb xauth xdotool

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build "$build" -j2 --target vexlor >/dev/null
shim="$build/present_counter.so"
cc -O2 -Wall -Wextra -shared -fPIC -o "$shim" bench/present_counter.c -ldl

# How many figures of the family come before the first duoprism in the
# list (the 47 polychora and the 17 polyhedral prisms), and the sample of
# the duoprisms and antiprismatic prisms measured besides.
stepped=$("$build/vexlor" --list-figures | awk -F'\t' '$1 == "-" && $5 == "duoprisms" { done = 1 } $1 == "-" && !done { n++ } END { print n + 0 }')
family_sample=("3,3-duoprism" "4,8-duoprism" "8,8-duoprism" "3,32-duoprism" "16,16-duoprism" "32,32-duoprism"
  "3-gonal antiprismatic prism" "8-gonal antiprismatic prism" "16-gonal antiprismatic prism"
  "32-gonal antiprismatic prism")

tmp=$(mktemp -d)
viewer_pid=""
cleanup() {
  stop_process "$viewer_pid"
  xvfb_stop
  rm -rf "$tmp"
}
trap cleanup EXIT
die() { echo "error: $*" >&2; exit 1; }
[ "$stepped" -gt 0 ] || [ "$family" = 0 ] || die "vexlor --list-figures lists no polychora of the uniform family"

# cpu_ticks PID: utime + stime in clock ticks (fields 14 and 15; the name in
# field 2 is cut off first, as it may hold spaces).
cpu_ticks() { local s; s=$(<"/proc/$1/stat"); s=${s##*) }; set -- $s; echo $(( ${12} + ${13} )); }
# snapshot N: asks the shim for a count and waits until the file holds N
# lines (the count is read anew on every try).
has_lines() { [ -f "$counts" ] && [ "$(wc -l <"$counts")" -ge "$1" ]; }
snapshot() { kill -USR1 "$viewer_pid"; until_true 5 has_lines "$1"; }
window_shown() { xdotool search --onlyvisible --name '^Vexlor( |$)' >/dev/null 2>&1; }

hz=$(getconf CLK_TCK)
load=$(cut -d' ' -f1-3 /proc/loadavg)
rows="$tmp/rows"
family_rows="$tmp/family-rows"
: >"$rows"
: >"$family_rows"
missed=""
family_fps="$tmp/family-fps"
: >"$family_fps"
soft_gl=no

# start_viewer [ARG...]: starts vexlor with the present counter (its counts
# in $counts, from line 0), waits for its window and sets it turning: the
# pointer a third of the way from the centre to the bottom-right corner,
# one press of Down.
start_viewer() {
  counts="$tmp/presents-$((++viewer_runs))"
  rm -f "$counts"
  PRESENT_COUNTER_FILE="$counts" LD_PRELOAD="$PWD/$shim" "$build/vexlor" "$@" >"$tmp/viewer.out" 2>"$tmp/viewer.err" </dev/null &
  viewer_pid=$!
  line=0
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  until_true 60 window_shown || die "no Vexlor window appeared: $(cat "$tmp/viewer.err")"
  xdotool mousemove $((screen_w / 2 + screen_w / 6)) $((screen_h / 2 + screen_h / 6))
  xdotool key Down
  notes_gone_at=$(awk -v t="$EPOCHREALTIME" 'BEGIN { printf "%.3f", t + 4.2 }')
}
# figure_key KEY: presses a key that changes the figure, whose name then
# shows over the picture for 2 s.
figure_key() {
  xdotool key "$1"
  notes_gone_at=$(awk -v t="$EPOCHREALTIME" -v g="$notes_gone_at" 'BEGIN { printf "%.3f", (t + 2.2 > g) ? t + 2.2 : g }')
}
stop_viewer() {
  # Whether Mesa's software 3-D (swrast/llvmpipe, the gallium driver) is
  # loaded in the viewer: where it is, the frames pass through software OpenGL.
  if grep -qE 'swrast_dri|libgallium|kms_swrast' "/proc/$viewer_pid/maps"; then soft_gl=yes; fi
  stop_process "$viewer_pid"
  viewer_pid=""
}
viewer_runs=0

# measure SECONDS: once the notes have gone and after half a second of
# turning at the least, the frames presented per second over SECONDS, the
# CPU of vexlor and Xvfb and the megabytes a frame handed to the X server
# to copy; sets fps, viewer_cpu, xvfb_cpu, cpu_ms and sent_mb.
measure() {
  local v0 x0 v1 x1 n0 t0 n1 t1 p0 p1
  sleep "$(awk -v t="$EPOCHREALTIME" -v g="$notes_gone_at" 'BEGIN { w = g - t; printf "%.3f", (w > 0.5) ? w : 0.5 }')"
  v0=$(cpu_ticks "$viewer_pid"); x0=$(cpu_ticks "$XVFB_PID")
  line=$((line + 1)); snapshot "$line" || die "the present counter did not answer"
  sleep "$1"
  v1=$(cpu_ticks "$viewer_pid"); x1=$(cpu_ticks "$XVFB_PID")
  line=$((line + 1)); snapshot "$line" || die "the present counter did not answer"
  kill -0 "$viewer_pid" 2>/dev/null || die "vexlor ended during the measurement: $(cat "$tmp/viewer.err")"
  read -r n0 t0 p0 < <(sed -n "$((line - 1))p" "$counts")
  read -r n1 t1 p1 < <(sed -n "${line}p" "$counts")
  read -r fps viewer_cpu xvfb_cpu cpu_ms sent_mb < <(awk -v n=$((n1 - n0)) -v ns=$((t1 - t0)) \
    -v v=$((v1 - v0)) -v x=$((x1 - x0)) -v px=$((p1 - p0)) -v hz="$hz" 'BEGIN {
      s = ns / 1e9
      printf "%.1f %.0f %.0f %.2f %.1f\n", n / s, 100 * v / hz / s, 100 * x / hz / s,
        (n ? 1000 * (v + x) / hz / n : 0), (n ? 4 * px / n / 1e6 : 0) }')
}
# The figure the window's title names ("Vexlor — NAME").
shown_figure() {
  local title
  title=$(xdotool getwindowname "$(xdotool search --onlyvisible --name '^Vexlor( |$)' | head -1)")
  echo "${title#Vexlor — }"
}
# add_row SIZE NAME [status]: the last measurement as a row of the main
# table; a figure with the status line shown is not a figure of the verdict.
add_row() {
  echo "$1 $2: $fps frames/s, vexlor $viewer_cpu %, Xvfb $xvfb_cpu %, $cpu_ms ms CPU a frame (both), $sent_mb MB a frame to X"
  echo "| $1 | $2 | $fps | $viewer_cpu % | $xvfb_cpu % | $cpu_ms | $sent_mb |" >>"$rows"
  if [ "${3:-}" != status ] && awk -v f="$fps" 'BEGIN { exit !(f < 190) }'; then missed="$missed $1 $2 ($fps);"; fi
}
# add_family_row NAME: the last measurement as a row of the family's table.
add_family_row() {
  echo "1920x1080 family $1: $fps frames/s, vexlor $viewer_cpu %, Xvfb $xvfb_cpu %, $cpu_ms ms CPU a frame (both)"
  echo "| $1 | $fps | $viewer_cpu % | $xvfb_cpu % | $cpu_ms |" >>"$family_rows"
  echo "$fps $1" >>"$family_fps"
}

for size in $sizes; do
  screen_w=${size%x*}
  screen_h=${size#*x}
  # A folder of its own per screen: a display file left by the last one
  # could be read before the new server empties it.
  mkdir -p "$tmp/$size"
  xvfb_start "$screen_w" "$screen_h" "$tmp/$size" || die "no virtual X screen (see above)"
  start_viewer
  for i in "${!keys[@]}"; do
    figure_key "${keys[$i]}"
    measure "$seconds"
    add_row "$size" "${names[$i]}"
  done
  # The status line over the picture (the 120-cell): drawn on every frame.
  figure_key 6
  xdotool key i
  measure "$seconds"
  add_row "$size" "120-cell, status shown (I)" status
  stop_viewer
  # The largest figure of the uniform family, as long as the twelve.
  start_viewer --figure="omnitruncated 120-cell"
  measure "$seconds"
  add_row "$size" "omnitruncated 120-cell"
  stop_viewer

  if [ "$size" = 1920x1080 ] && [ "$family" != 0 ]; then
    # The family's polychora and polyhedral prisms follow the twelve in the
    # list: from the last of the twelve, PageDown steps through them.
    start_viewer --figure=r
    for ((i = 0; i < stepped; i++)); do
      figure_key Next
      measure "$family_seconds"
      add_family_row "$(shown_figure)"
    done
    stop_viewer
    # A sample of the duoprisms and antiprismatic prisms, each chosen by
    # name at the start.
    for name in "${family_sample[@]}"; do
      start_viewer --figure="$name"
      measure "$family_seconds"
      add_family_row "$(shown_figure)"
      stop_viewer
    done
  fi
  xvfb_stop
done

if [ -z "$missed" ]; then
  verdict="keeps up for every figure at every size: at least 95 % of the 200 frames a second the timer asks for"
else
  verdict="does **not** keep up with the 200 frames a second the timer asks for (190 or more counted) in:$missed"
fi
echo "Mesa's software OpenGL loaded in vexlor: $soft_gl"
echo "load average before: $load"
echo "verdict: $verdict"

family_md=""
if [ -s "$family_fps" ]; then
  family_summary=$(sort -n "$family_fps" | awk '{ f[NR] = $1; $1 = ""; name[NR] = substr($0, 2) }
    END {
      m = (NR % 2) ? f[(NR + 1) / 2] : (f[NR / 2] + f[NR / 2 + 1]) / 2
      printf "%d figures: lowest %.1f frames/s (%s), median %.1f", NR, f[1], name[1], m
      under = ""
      for (i = 1; i <= NR; i++) if (f[i] < 190) under = under (under == "" ? "" : ", ") name[i] " " f[i]
      printf "; under 190 frames/s: %s\n", under == "" ? "none" : under }')
  echo "family at 1920x1080: $family_summary"
  family_md="

### Every figure of the uniform family at 1920x1080

The same measurement, each figure for ${family_seconds} s after half a second of
turning: the 47 polychora and the 17 polyhedral prisms one after the other
(PageDown from the last of the twelve, so each is built as the viewer
builds it when it is first shown), then a sample of the duoprisms and
antiprismatic prisms, each started by name (\`--figure=\`). The name is the one
the window's title shows.

${family_summary}.

| figure | frames/s | vexlor CPU | Xvfb CPU | CPU per frame, ms |
|---|---:|---:|---:|---:|
$(cat "$family_rows")"
fi

if [ -n "$out_md" ]; then
  cat >"$out_md" <<EOF
## The viewer under Xvfb

The real \`vexlor\` (Release, -O2) on Xvfb at each size (24-bit), every
figure in turn (its key pressed; the omnitruncated 120-cell, the uniform
family's largest, started by name), turning with the pointer a third of
the way from the centre to a corner and one press of Down, each measured for ${seconds} s after
half a second of turning. Frames are the calls of SDL's present
(\`SDL_UpdateWindowSurface\` or \`SDL_UpdateWindowSurfaceRects\`), counted
by an LD_PRELOAD shim (bench/present_counter.c) so that the program runs as
it is; CPU is utime + stime from /proc/<pid>/stat over the same window, and
the CPU per frame is the viewer's and the X server's together. The
megabytes a frame are the area of the rectangles the viewer asks the X
server to copy from its shared-memory image (4 bytes a pixel; the whole
screen is 8.3 MB at 1920x1080, 33.2 MB at 3840x2160), added up by the same
shim.
Mesa's software OpenGL loaded in the viewer: ${soft_gl}.
Load average before the run: ${load}.

| screen | figure | frames/s (timer asks 200) | vexlor CPU, % of one core | Xvfb CPU, % of one core | CPU per frame, viewer + Xvfb, ms | MB a frame handed to X |
|---|---|---:|---:|---:|---:|---:|
$(cat "$rows")

The viewer ${verdict}${family_md}

Reproduce: \`bench/viewer_fps.sh\` (bench/run.sh runs it and puts this
section here; \`SECONDS_TO_MEASURE\` changes each window, \`SIZES\` the
screens, \`FAMILY_SECONDS\` each window of the family's sweep, and
\`FAMILY=0\` leaves the sweep out).
EOF
fi
