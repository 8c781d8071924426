#!/usr/bin/env bash
# The real viewer's own speed: vexlor (Release, -O2) on a virtual X screen
# of 1920x1080x24 and then of 3840x2160x24 shows each of the twelve figures
# in turn, turning (the pointer a third of the way from the centre to the
# bottom-right corner, one press of Down), each measured over a window of
# SECONDS_TO_MEASURE (default 3) after half a second of turning: the frames
# it presents per second and the CPU it and Xvfb use (utime + stime from
# /proc/<pid>/stat at both ends of the window).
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
sizes=${SIZES:-"1920x1080 3840x2160"}
keys=(1 2 3 4 5 6 7 8 9 0 e r)
names=(16-cell tesseract compound 24-cell 600-cell 120-cell 5-cell linked-circles great-hexagons torus-grid
  icosa-meridians icosa-layers)

scripts/ensure_packages.sh cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev xvfb xauth xdotool

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build "$build" -j2 --target vexlor >/dev/null
shim="$build/present_counter.so"
cc -O2 -Wall -Wextra -shared -fPIC -o "$shim" bench/present_counter.c -ldl

tmp=$(mktemp -d)
viewer_pid=""
cleanup() {
  stop_process "$viewer_pid"
  xvfb_stop
  rm -rf "$tmp"
}
trap cleanup EXIT
die() { echo "error: $*" >&2; exit 1; }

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
: >"$rows"
missed=""
soft_gl=no
for size in $sizes; do
  screen_w=${size%x*}
  screen_h=${size#*x}
  # A folder of its own per screen: a display file left by the last one
  # could be read before the new server empties it.
  mkdir -p "$tmp/$size"
  xvfb_start "$screen_w" "$screen_h" "$tmp/$size" || die "no virtual X screen (see above)"
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  counts="$tmp/presents-$size"
  rm -f "$counts"
  PRESENT_COUNTER_FILE="$counts" LD_PRELOAD="$PWD/$shim" "$build/vexlor" >"$tmp/viewer.out" 2>"$tmp/viewer.err" </dev/null &
  viewer_pid=$!
  until_true 60 window_shown || die "no Vexlor window appeared: $(cat "$tmp/viewer.err")"
  xdotool mousemove $((screen_w / 2 + screen_w / 6)) $((screen_h / 2 + screen_h / 6))
  xdotool key Down
  line=0
  for i in "${!keys[@]}"; do
    xdotool key "${keys[$i]}"
    sleep 0.5 # let it settle into turning the new figure
    v0=$(cpu_ticks "$viewer_pid"); x0=$(cpu_ticks "$XVFB_PID")
    line=$((line + 1)); snapshot "$line" || die "the present counter did not answer"
    sleep "$seconds"
    v1=$(cpu_ticks "$viewer_pid"); x1=$(cpu_ticks "$XVFB_PID")
    line=$((line + 1)); snapshot "$line" || die "the present counter did not answer"
    kill -0 "$viewer_pid" 2>/dev/null || die "vexlor ended during the measurement: $(cat "$tmp/viewer.err")"
    read -r n0 t0 < <(sed -n "$((line - 1))p" "$counts")
    read -r n1 t1 < <(sed -n "${line}p" "$counts")
    read -r fps viewer_cpu xvfb_cpu cpu_ms < <(awk -v n=$((n1 - n0)) -v ns=$((t1 - t0)) \
      -v v=$((v1 - v0)) -v x=$((x1 - x0)) -v hz="$hz" 'BEGIN {
        s = ns / 1e9
        printf "%.1f %.0f %.0f %.2f\n", n / s, 100 * v / hz / s, 100 * x / hz / s, (n ? 1000 * (v + x) / hz / n : 0) }')
    echo "$size ${names[$i]}: $fps frames/s, vexlor $viewer_cpu %, Xvfb $xvfb_cpu %, $cpu_ms ms CPU a frame (both)"
    echo "| $size | ${names[$i]} | $fps | $viewer_cpu % | $xvfb_cpu % | $cpu_ms |" >>"$rows"
    if awk -v f="$fps" 'BEGIN { exit !(f < 190) }'; then missed="$missed $size ${names[$i]} ($fps);"; fi
  done
  # Whether Mesa's software 3-D (swrast/llvmpipe, the gallium driver) is
  # loaded in the viewer: where it is, the frames pass through software OpenGL.
  if grep -qE 'swrast_dri|libgallium|kms_swrast' "/proc/$viewer_pid/maps"; then soft_gl=yes; fi
  stop_process "$viewer_pid"
  viewer_pid=""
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

if [ -n "$out_md" ]; then
  cat >"$out_md" <<EOF
## The viewer under Xvfb

The real \`vexlor\` (Release, -O2) on Xvfb at each size (24-bit), every
figure in turn (its key pressed, the pointer a third of the way from the
centre to a corner, one press of Down), each measured for ${seconds} s after
half a second of turning. Frames are the calls of SDL's present
(\`SDL_UpdateWindowSurface\` or \`SDL_UpdateWindowSurfaceRects\`), counted
by an LD_PRELOAD shim (bench/present_counter.c) so that the program runs as
it is; CPU is utime + stime from /proc/<pid>/stat over the same window, and
the CPU per frame is the viewer's and the X server's together.
Mesa's software OpenGL loaded in the viewer: ${soft_gl}.
Load average before the run: ${load}.

| screen | figure | frames/s (timer asks 200) | vexlor CPU, % of one core | Xvfb CPU, % of one core | CPU per frame, viewer + Xvfb, ms |
|---|---|---:|---:|---:|---:|
$(cat "$rows")

The viewer ${verdict}

Reproduce: \`bench/viewer_fps.sh\` (bench/run.sh runs it and puts this
section here; \`SECONDS_TO_MEASURE\` changes each window, \`SIZES\` the
screens).
EOF
fi
