#!/usr/bin/env bash
# Sets up what Vexlor needs on a Debian machine (with apt-get), builds the
# viewer in build-release and starts it. Its exit status is the viewer's.
#   ./run.sh --web [PORT]   instead builds the page with emscripten in
#   build-web and serves it on 127.0.0.1 (port 8000 or the next free one)
#   until Ctrl+C; open the address it prints in a browser.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  [ $# -le 2 ] || { echo "usage: ./run.sh [--web [PORT]]" >&2; exit 2; }
  scripts/build_web.sh build-web
  scripts/ensure_packages.sh python3
  exec python3 scripts/serve_page.py build-web/page ${2:+"$2"}
fi
[ $# -eq 0 ] || { echo "usage: ./run.sh [--web [PORT]]" >&2; exit 2; }

scripts/ensure_packages.sh cmake g++ make pkg-config libsdl2-dev libx11-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXLOR_TESTS=OFF >/dev/null
cmake --build "$build" --target vexlor -j2
exec "$build/vexlor"
