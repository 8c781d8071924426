#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs
# every test. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure_packages.sh \
  cmake g++ make pkg-config libgtest-dev libgmock-dev libsdl2-dev libpng-dev \
  xvfb xdotool x11-apps

build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2
