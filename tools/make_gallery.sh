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

# Key and file name of each figure in slot order, from the figure table the
# viewer chooses its figures by.
figures=$("$build/tools/vexlor-snap" --list-figures | grep -v '^-')
mkdir -p "$out"
rm -f "$out"/*.png

# The pointer a little right of and below the centre turns the figure in
# the (x, z) and (y, z) planes; two presses of Down add a slower (z, w)
# turn. Space puts each figure back at the start before its turn.
w=480 h=360
script=(move:$((w / 2 + 30)),$((h / 2 + 18)))
while IFS=$'\t' read -r key name _; do
  script+=(key:Space key:Down*2 "key:$key" frames:60 "snap:$out/$key-$name.png")
done <<<"$figures"
"$build/tools/vexlor-snap" --size "${w}x$h" --frames 0 "${script[@]}"
ls -l "$out"
