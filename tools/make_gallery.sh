#!/usr/bin/env bash
# Renders the README's gallery: each of the twelve figures, slightly turned
# out of its starting position, as docs/gallery/<key>-<name>.png. Builds
# vexlor-snap first. The pictures are repeatable: the same code draws the
# same files, so a change in them is a change in the drawing.
#   usage: tools/make_gallery.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/gallery

cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target vexlor-snap -j2 >/dev/null
mkdir -p "$out"
rm -f "$out"/*.png

# key and file name of each figure, in the order of the keys 1-9, 0, E, R.
figures=(
  "1 16-cell"            "2 tesseract"          "3 compound"
  "4 24-cell"            "5 600-cell"           "6 120-cell"
  "7 5-cell"             "8 linked-circles"     "9 great-hexagons"
  "0 torus-grid"         "E icosa-meridians"    "R icosa-layers"
)

# The pointer a little right of and below the centre turns the figure in
# the (x, z) and (y, z) planes; two presses of Down add a slower (z, w)
# turn. Space puts each figure back at the start before its turn.
w=480 h=360
script=(move:$((w / 2 + 30)),$((h / 2 + 18)))
for entry in "${figures[@]}"; do
  read -r key name <<<"$entry"
  script+=(key:Space key:Down*2 "key:$key" frames:60 "snap:$out/$key-$name.png")
done
"$build/tools/vexlor-snap" --size "${w}x$h" --frames 0 "${script[@]}"
ls -l "$out"
