#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs
# every test, first as shipped and then again under AddressSanitizer (with
# its leak checker) and UndefinedBehaviorSanitizer, then fuzzes the viewer's
# input for a minute; builds the Debian package and checks it on the way.
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure_packages.sh \
  cmake g++ make pkg-config libgtest-dev libgmock-dev libsdl2-dev libx11-dev libxext-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev libwebp-dev \
  xvfb xauth xdotool x11-apps x11-utils openbox help2man desktop-file-utils libbenchmark-dev clang libclang-rt-14-dev \
  clang-format-14 clang-tidy-14 libxml2-utils dpkg-dev binutils lintian \
  libcairo2-dev python3-cairo poppler-utils admesh

# The layout first: it takes seconds and needs no build.
scripts/check_format.sh

# The first build treats warnings as errors; users' builds do not
# (CMakeLists.txt, VEXLOR_WERROR). The instrumented builds below keep
# warnings as warnings: the sanitizers and -O1 change what gcc warns about,
# and the clang builds (fuzz, web) warn by clang's own, version-bound set;
# the same sources are held to zero warnings by this first build.
build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXLOR_WERROR=ON >/dev/null
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2

# clang-tidy over src/ and tools/ with the project's .clang-tidy (about two
# minutes of one core).
scripts/check_tidy.sh "$build"

# The benchmarks are not part of the tests; one tiny case proves the
# benchmark program starts and runs (bench/run.sh measures for real).
smoke=$("$build"/bench/vexlor_bench --benchmark_filter='^pipeline/1920x1080/5-cell$' --benchmark_min_time=0.01 2>&1)
grep -q '^pipeline/1920x1080/5-cell ' <<<"$smoke" || { echo "error: the benchmark smoke run failed:" >&2; echo "$smoke" >&2; exit 1; }

# The Debian package as ./package.sh makes it (a build of its own, with
# Debian's flags), made twice to the same bytes, then its contents, its
# pictures against this build's, its screen saver panel and lintian.
# (tests/package/install_package_test.sh installs it; not here, as it
# changes the system.)
first=$(./package.sh "$build/package/first")
second=$(./package.sh "$build/package/second")
cmp "$first" "$second" || { echo "error: two builds of the package differ: $first $second" >&2; exit 1; }
echo "the package built twice is the same, byte for byte: $(basename "$first")"
tests/package/package_test.sh "$first" "$build"

# The browser version: the WebAssembly picture tool against the native one
# under node, the page in headless chromium, and the page test once more
# with a fault planted in the page, which it must catch.
tests/web/web_tests.sh "$build"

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

# The frame drawn in bands on several threads, and the viewer's picture
# thread, under ThreadSanitizer: only the core, the picture thread and the
# band tests are built, and the frames at the small sizes are drawn with 1
# to 5 threads. Any report of a race fails the run.
tsan=build-tsan
cmake -S . -B "$tsan" -DVEXLOR_TSAN=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$tsan" -j2 --target vexlor_band_tests
TSAN_OPTIONS=halt_on_error=1:exitcode=66 \
  "$tsan"/tests/vexlor_band_tests --gtest_filter='-FrameBands.EveryFigureAtTheViewersSizes'

# The viewer under arbitrary input: libFuzzer, built with clang and the same
# sanitizers, plays mouse moves, keys, timer ticks and closes on small
# headless screens, starting from the committed seeds, and checks the
# frame's invariants after every frame. New inputs go to the build
# directory, never into the seeds; a crash leaves its input there too.
fuzz=build-fuzz
cmake -S . -B "$fuzz" -DVEXLOR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" >/dev/null
cmake --build "$fuzz" -j2
rm -rf "$fuzz/corpus" && mkdir -p "$fuzz/corpus"
if ! "$fuzz"/fuzz/vexlor_viewer_fuzz -max_len=512 -runs=1000000 -max_total_time=60 \
     -print_final_stats=1 -artifact_prefix="$fuzz/" "$fuzz/corpus" fuzz/corpus >"$fuzz/fuzz.log" 2>&1; then
  echo "error: the viewer fuzz run found a fault (whole log: $fuzz/fuzz.log):" >&2
  tail -n 60 "$fuzz/fuzz.log" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units)' "$fuzz/fuzz.log"
