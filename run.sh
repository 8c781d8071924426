#!/usr/bin/env bash
# Sets up what Vexlor needs on a Debian machine (with apt-get), builds the
# viewer in build-release and starts it. Its exit status is the viewer's.
set -euo pipefail
cd "$(dirname "$0")"

scripts/ensure_packages.sh cmake g++ make pkg-config libsdl2-dev libpng-dev

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXLOR_TESTS=OFF >/dev/null
cmake --build "$build" --target vexlor -j2
exec "$build/vexlor"
