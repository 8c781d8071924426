#!/usr/bin/env bash
# Sets up what Vexlor needs on a Debian machine (with apt-get), builds the
# viewer, vexlor-snap, the menu icons and the manual pages in build-release,
# and starts the viewer with the arguments given (./run.sh --window), in the
# folder run.sh was called from. On a machine with no display it installs
# xvfb too and starts the viewer on a virtual screen, where nothing is seen.
# Its exit status is the viewer's.
#   ./run.sh --web [PORT]   instead builds the page with emscripten in
#   build-web and serves it on 127.0.0.1 (port 8000 or the next free one)
#   until Ctrl+C; open the address it prints in a browser.
set -euo pipefail
# The viewer runs where the user called it from, not in the project.
caller=$PWD
cd "$(dirname "$0")"
project=$PWD
if [ "${1:-}" = "--web" ]; then
  [ $# -le 2 ] || { echo "usage: ./run.sh [--web [PORT]]" >&2; exit 2; }
  # A bad port is refused before the build, not after it.
  if [ $# -eq 2 ] && ! { [[ $2 =~ ^[0-9]{1,5}$ ]] && [ $((10#$2)) -le 65535 ]; }; then
    echo "usage: ./run.sh [--web [PORT]]: '$2' is not a port number (0 to 65535; 0: any free port)" >&2
    exit 2
  fi
  scripts/build_web.sh build-web
  scripts/ensure_packages.sh python3
  exec python3 scripts/serve_page.py build-web/page ${2:+"$2"}
fi

packages=(cmake g++ make pkg-config libsdl2-dev libx11-dev libxext-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev libwebp-dev libcairo2-dev help2man)
no_display=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  no_display=1
  packages+=(xvfb xauth xdotool)
fi
scripts/ensure_packages.sh "${packages[@]}"

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXLOR_TESTS=OFF >/dev/null
cmake --build "$build" -j2

cd "$caller"
if [ "$no_display" -eq 1 ]; then
  echo "run.sh: no display; starting vexlor on a virtual screen (Xvfb), where nothing is seen" >&2
  exec "$project/scripts/xvfb_session.sh" run -- "$project/$build/vexlor" "$@"
fi
exec "$project/$build/vexlor" "$@"
