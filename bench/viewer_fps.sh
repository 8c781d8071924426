#!/usr/bin/env bash
# The real viewer's own speed: vexlor (Release, -O2) on a virtual X screen
# of 1920x1080x24 shows the 120-cell turning (key 6, the pointer a third of
# the way from the centre to the bottom-right corner, one press of Down) and
# is measured over a window of SECONDS (default 10): the frames it presents
# per second and the CPU it uses, as a share of one core (utime + stime from
# /proc/<pid>/stat at both ends of the window), Xvfb's beside it.
#
# The frames are counted without touching the program: bench/present_counter.c
# is built into a shim that LD_PRELOAD puts in front of SDL_UpdateWindowSurface.
#
#   usage: bench/viewer_fps.sh [MARKDOWN_OUT]
# Prints the results; with MARKDOWN_OUT also writes them as the section of
# BENCHMARKS.md that bench/run.sh includes.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/xvfb_session.sh

out_md=${1:-}
seconds=${SECONDS_TO_MEASURE:-10}
screen_w=1920
screen_h=1080

scripts/ensure_packages.sh cmake g++ make pkg-config libsdl2-dev libpng-dev xvfb xdotool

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

xvfb_start "$screen_w" "$screen_h" "$tmp" || die "no virtual X screen (see above)"

xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
counts="$tmp/presents"
PRESENT_COUNTER_FILE="$counts" LD_PRELOAD="$PWD/$shim" "$build/vexlor" >"$tmp/viewer.out" 2>"$tmp/viewer.err" </dev/null &
viewer_pid=$!
window_shown() { xdotool search --onlyvisible --name '^Vexlor$' >/dev/null 2>&1; }
until_true 60 window_shown || die "no Vexlor window appeared: $(cat "$tmp/viewer.err")"

xdotool key 6
xdotool mousemove $((screen_w / 2 + screen_w / 6)) $((screen_h / 2 + screen_h / 6))
xdotool key Down
sleep 1   # let it settle into turning
# PROFILE=FILE: also records where the viewer's time goes during the window.
if [ -n "${PROFILE:-}" ]; then
  perf record -e cpu-clock -g -o "$PROFILE" -p "$viewer_pid" -- sleep "$seconds" >/dev/null 2>&1 &
fi

# cpu_ticks PID: utime + stime in clock ticks (fields 14 and 15; the name in
# field 2 is cut off first, as it may hold spaces).
cpu_ticks() { local s; s=$(<"/proc/$1/stat"); s=${s##*) }; set -- $s; echo $(( ${12} + ${13} )); }
# snapshot N: asks the shim for a count and waits until the file holds N
# lines (the count is read anew on every try).
has_lines() { [ -f "$counts" ] && [ "$(wc -l <"$counts")" -ge "$1" ]; }
snapshot() { kill -USR1 "$viewer_pid"; until_true 5 has_lines "$1"; }

load=$(cut -d' ' -f1-3 /proc/loadavg)
v0=$(cpu_ticks "$viewer_pid"); x0=$(cpu_ticks "$XVFB_PID")
snapshot 1 || die "the present counter did not answer"
sleep "$seconds"
v1=$(cpu_ticks "$viewer_pid"); x1=$(cpu_ticks "$XVFB_PID")
snapshot 2 || die "the present counter did not answer"
kill -0 "$viewer_pid" 2>/dev/null || die "vexlor ended during the measurement: $(cat "$tmp/viewer.err")"
# Whether Mesa's software 3-D (swrast/llvmpipe, the gallium driver) is loaded
# in the viewer: where it is, the frames pass through software OpenGL.
if grep -qE 'swrast_dri|libgallium|kms_swrast' "/proc/$viewer_pid/maps"; then soft_gl=yes; else soft_gl=no; fi

read -r n0 t0 < <(sed -n 1p "$counts")
read -r n1 t1 < <(sed -n 2p "$counts")
hz=$(getconf CLK_TCK)
read -r fps viewer_cpu xvfb_cpu cpu_ms wall_s < <(awk -v n=$((n1 - n0)) -v ns=$((t1 - t0)) \
  -v v=$((v1 - v0)) -v x=$((x1 - x0)) -v hz="$hz" 'BEGIN {
    s = ns / 1e9
    printf "%.1f %.0f %.0f %.2f %.2f\n", n / s, 100 * v / hz / s, 100 * x / hz / s, (n ? 1000 * v / hz / n : 0), s }')
frames=$((n1 - n0))
if awk -v f="$fps" 'BEGIN { exit !(f >= 190) }'; then
  verdict="keeps up: at least 95 % of the 200 frames a second the timer asks for"
else
  verdict="does **not** keep up with the 200 frames a second the timer asks for"
fi

echo "frames presented: $frames in $wall_s s = $fps frames/s (the timer asks for 200/s)"
echo "vexlor CPU: $viewer_cpu % of one core (${cpu_ms} ms a frame); Xvfb: $xvfb_cpu %"
echo "Mesa's software OpenGL loaded in vexlor: $soft_gl"
echo "load average before: $load"
echo "verdict: $verdict"

if [ -n "$out_md" ]; then
  cat >"$out_md" <<EOF
## The viewer under Xvfb

The real \`vexlor\` (Release, -O2) on Xvfb at ${screen_w}x${screen_h}x24, the
120-cell turning (key 6, the pointer a third of the way from the centre to
a corner, one press of Down), measured for ${wall_s} s after a second of
turning. Frames are the calls of \`SDL_UpdateWindowSurface\`, counted by an
LD_PRELOAD shim (bench/present_counter.c) so that the program runs as it
is; CPU is utime + stime from /proc/<pid>/stat over the same window.
Mesa's software OpenGL loaded in the viewer: ${soft_gl}.
Load average before the run: ${load}.

| frames/s (timer asks 200) | vexlor CPU, % of one core | CPU per frame | Xvfb CPU, % of one core |
|---:|---:|---:|---:|
| **${fps}** | **${viewer_cpu} %** | ${cpu_ms} ms | ${xvfb_cpu} % |

The frame ${verdict}.

Reproduce: \`bench/viewer_fps.sh\` (bench/run.sh runs it and puts this
section here; \`SECONDS_TO_MEASURE\` changes the window).
EOF
fi
