#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs
# every test, first as shipped and then again under AddressSanitizer (with
# its leak checker) and UndefinedBehaviorSanitizer. Exits non-zero on the
# first failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure_packages.sh \
  cmake g++ make pkg-config libgtest-dev libgmock-dev libsdl2-dev libpng-dev \
  xvfb xdotool x11-apps libbenchmark-dev

build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2

# The benchmarks are not part of the tests; one tiny case proves the
# benchmark program starts and runs (bench/run.sh measures for real).
smoke=$("$build"/bench/vexlor_bench --benchmark_filter='^pipeline/1024x768/5-cell$' --benchmark_min_time=0.01 2>&1)
grep -q '^pipeline/1024x768/5-cell ' <<<"$smoke" || { echo "error: the benchmark smoke run failed:" >&2; echo "$smoke" >&2; exit 1; }

# -O1 keeps the sanitized suite quick while the stack traces stay readable.
sanitize=build-sanitize
cmake -S . -B "$sanitize" -DVEXLOR_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$sanitize" -j2
# The end-to-end tests drive the real SDL viewer on a virtual X screen; the
# first pass runs them. Under the sanitizers the leak checker reports blocks
# that libdbus, loaded by SDL's video start-up, strands when SDL quits, and
# the slowed viewer misses the tests' timings, so they are left out here.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$sanitize" --output-on-failure -j2 -E '_e2e$'
