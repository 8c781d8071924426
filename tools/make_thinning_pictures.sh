#!/usr/bin/env bash
# Renders docs/thinning/: two dense figures of the uniform family turning,
# whole and thinned (K, edges by class; D, the 4-D depth cap), each at two
# moments of the same turn, so that the pictures show what the keys do
# while the figure moves. Builds vexlor-snap first; the pictures are
# repeatable.
#   usage: tools/make_thinning_pictures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/thinning

cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target vexlor-snap -j2 >/dev/null
mkdir -p "$out"
rm -f "$out"/*.png

w=640 h=480
# The pointer a little right of and below the centre, one press of Down:
# the figure turns in three planes, as a user would leave it turning.
turn=(move:$((w / 2 + 40)),$((h / 2 + 24)) key:Down)
# name, file, the thinning steps
while IFS='|' read -r figure file thin label; do
  for frames in 100 400; do
    # shellcheck disable=SC2086
    "$build/tools/vexlor-snap" --quiet --size "${w}x$h" --frames "$frames" "figure:$figure" $thin "${turn[@]}" \
      "snap:$out/$file-$label-$frames.png"
  done
done <<'LIST'
omnitruncated 120-cell|omnitruncated-120-cell||whole
omnitruncated 120-cell|omnitruncated-120-cell|edges:1|edges-1
omnitruncated 120-cell|omnitruncated-120-cell|cap:0.9|cap-0.9
rectified 600-cell|rectified-600-cell||whole
rectified 600-cell|rectified-600-cell|cap:0.9|cap-0.9
rectified 600-cell|rectified-600-cell|cap:0.7|cap-0.7
LIST
ls -l "$out"
