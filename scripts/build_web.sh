#!/usr/bin/env bash
# Builds the browser version into BUILD_DIR (default build-web) with
# emscripten, installing it first where it is missing: the page in
# BUILD_DIR/page and the WebAssembly picture tool in BUILD_DIR/tools.
#   usage: scripts/build_web.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}

scripts/ensure_packages.sh cmake make emscripten nodejs

# Debian's emscripten runs its JavaScript tools with node, which finds the
# modules they need (acorn) only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target web vexlor-snap -j2
