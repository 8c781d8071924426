#!/usr/bin/env bash
# Builds the benchmark program in a Release (-O2) build of its own, runs
# every case with repetitions, measures the real viewer under Xvfb
# (bench/viewer_fps.sh) and writes BENCHMARKS.md from both.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure_packages.sh cmake g++ make pkg-config libgtest-dev libgmock-dev libsdl2-dev libxext-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev \
  libbenchmark-dev python3 xvfb xdotool

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build "$build" -j2 --target vexlor_bench

repetitions=${REPETITIONS:-5}
out="$build/benchmarks.json"
load=$(cut -d' ' -f1-3 /proc/loadavg)
# The repetitions of every case are interleaved at random, so that the
# floors and the frames share the machine's busy and quiet spells.
"$build"/bench/vexlor_bench \
  --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_min_time="${MIN_TIME:-0.2}" \
  --benchmark_out="$out" --benchmark_out_format=json "$@"

# The real viewer's frame rate and CPU under Xvfb (VIEWER_FPS=0 leaves it out).
viewer_md="$build/viewer_fps.md"
rm -f "$viewer_md"
if [ "${VIEWER_FPS:-1}" != 0 ]; then
  bench/viewer_fps.sh "$viewer_md"
fi

# The page's frame rate in headless chromium (PAGE_FPS=0 leaves it out).
page_md="$build/page_fps.md"
rm -f "$page_md"
if [ "${PAGE_FPS:-1}" != 0 ]; then
  bench/page_fps.sh "$page_md" "$out"
fi

python3 bench/report.py "$out" "$load" "bench/run.sh $*" "$viewer_md" "$page_md" > BENCHMARKS.md
echo "wrote BENCHMARKS.md"
