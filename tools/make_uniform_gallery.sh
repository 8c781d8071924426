#!/usr/bin/env bash
# Renders docs/uniform.md: every figure of the uniform family's 47 and its
# 17 prisms, with the duoprisms up to the 8,8-duoprism and the antiprismatic
# prisms up to the decagonal one as samples of the two endless families,
# each drawn by vexlor-snap as docs/uniform/<file-name>.png, with its name,
# diagram and counts from vexlor-snap --describe. Builds vexlor-snap first.
# The same code draws the same files.
#   usage: tools/make_uniform_gallery.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
snap=$build/tools/vexlor-snap
out=docs/uniform
page=docs/uniform.md

cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target vexlor-snap -j2 >/dev/null

# The family's lines: -, file name, name, diagram, group; the endless
# families sampled.
figures=$("$snap" --list-figures | awk -F'\t' '
  $1 != "-" { next }
  $5 == "duoprisms" { split($3, pq, /[,-]/); if (pq[2] > 8) next }
  $5 == "antiprismatic prisms" { split($3, p, "-"); if (p[1] > 10) next }
  { print }')
mkdir -p "$out"
rm -f "$out"/*.png

# The 4-D eye a little farther out than at the start (Shift at mid-height)
# shows each figure whole; the pointer right of and below the centre turns
# it, and two presses of Down add a slow (z, w) turn. Space puts each
# figure back at the start before its turn.
w=240 h=180
script=(move:0,$((h / 2)):shift move:$((w / 2 + 30)),$((h / 2 + 18)) key:Down*2)
# By diagram where there is one: the regular figures' names choose the
# twelve's own builds.
chosen() { if [ "$2" = "-" ]; then echo "$1"; else echo "$2"; fi; }
while IFS=$'\t' read -r _ file name diagram _; do
  script+=(key:Space "figure:$(chosen "$name" "$diagram")" frames:60 "snap:$out/$file.png")
done <<<"$figures"
"$snap" --size "${w}x$h" --frames 0 --quiet "${script[@]}"

{
  echo "# The uniform family"
  echo
  echo "Besides its twelve figures, Vexlor builds every convex uniform figure of"
  echo "four dimensions from its Coxeter-Dynkin diagram (the Wythoff construction),"
  echo "on the unit 3-sphere with great-arc edges: the 47 of the groups A4, B4, F4"
  echo "and H4 (with the snub 24-cell and the grand antiprism), the 17 prisms of"
  echo "the Platonic and Archimedean solids (the cube's prism is the tesseract),"
  echo "every p,q-duoprism and every p-gonal antiprismatic prism. Choose one with"
  echo "\`vexlor --figure=NAME\` or \`--figure=DIAGRAM\`, with PageDown and PageUp"
  echo "in the viewer, or with the step \`figure:NAME\` of vexlor-snap;"
  echo "\`vexlor --list-figures\` lists them all. The pictures below are drawn by"
  echo "\`tools/make_uniform_gallery.sh\` (the duoprisms and antiprismatic prisms"
  echo "only up to 8 and 10 sides: the families go on)."
  echo
  echo "## Diagrams"
  echo
  echo "A diagram is a row of nodes, \`x\` (ringed), \`o\` (plain) or \`s\` (snub,"
  echo "an alternated ring), joined by branch numbers: 3, 4 or 5 in the groups of"
  echo "three and four nodes, any p from 3 to 100 between two nodes (a p-gon). A"
  echo "space (or a branch 2) parts the factors of a product. Either direction"
  echo "reads the same: \`o3o3o5x\` is \`x5o3o3o\`, the 120-cell; \`x5o x8o\` is the"
  echo "5,8-duoprism, \`x x3o5o\` the icosahedron prism, \`s3s4o3o\` the snub"
  echo "24-cell, \`x s3s5s\` the snub dodecahedron prism and \`x s s10o\` (an"
  echo "alternated decagonal prism) the pentagonal antiprismatic prism. A diagram"
  echo "that is not convex (an infinite group such as \`x3o6o3o\`), not uniform (an"
  echo "alternation whose edges cannot be equal, such as \`s3s3s3s\`) or names a"
  echo "polygon out of range is refused with one line that says so, status 2."
  echo
  echo "## How they are built and drawn"
  echo
  echo "- The mirrors' normals come from the diagram's angles (pi - pi/m between"
  echo "  the mirrors of a branch m); the generating point lies on every plain"
  echo "  mirror and at the same distance from every ringed one, so that all edges"
  echo "  are equal. The vertices are its orbit under the reflections, scaled to"
  echo "  the unit sphere; the edges are the orbit of the segments from it to its"
  echo "  images in the ringed mirrors. Points are found again by their rounded"
  echo "  coordinates in a hash table, so the omnitruncated 120-cell's 14,400"
  echo "  vertices and 28,800 edges take milliseconds, not a comparison of pairs."
  echo "- Snubs keep the half of the orbit reached by an even number of"
  echo "  reflections in snub mirrors; their generating point is solved for (by"
  echo "  Gauss-Newton) so that every kind of edge has one length. The grand"
  echo "  antiprism is the 600-cell less two completely orthogonal great decagons."
  echo "- Each edge is cut into one segment per started 8 degrees of its arc"
  echo "  (the twelve's arcs run 4 to 12 degrees a segment) and its points pushed"
  echo "  onto the sphere, as the twelve's are."
  echo "- Colours: the edges made by the k-th ringed node of the diagram (read in"
  echo "  its canonical direction) take the blue scheme for even k and the red"
  echo "  for odd k, so a figure with two ringed nodes shows its two kinds of edge"
  echo "  apart. In snubs, edges made by two snub nodes are blue, those of a"
  echo "  ringed node or of a snub node with a plain neighbour red; in the grand"
  echo "  antiprism, edges within either ring of pentagonal antiprisms are blue,"
  echo "  those joining the rings red."
  echo "- Pens: the twelve keep their nearest pens 20 pixels wide. A figure of"
  echo "  the family gets 30 pixels per unit of its edge's chord, from 2 to 20:"
  echo "  the 5-cell and the 16-cell keep 20, the rectified 600-cell gets 9 and the"
  echo "  omnitruncated 120-cell 2, so that many short edges stay lines instead of"
  echo "  a white mass (the pictures below are drawn so)."
  echo
  echo "## Speed"
  echo
  echo "A figure of the family is built when it is first shown and kept while it"
  echo "is shown. \`bench/run.sh\` measures the five largest (build, pipeline and"
  echo "frame, in BENCHMARKS.md) and the real viewer under Xvfb with every"
  echo "polychoron and polyhedral prism and a sample of the duoprisms and"
  echo "antiprismatic prisms. The omnitruncated 120-cell builds in about 9 ms;"
  echo "its pipeline takes about 0.4 ms on one core and its frame at 1920x1080"
  echo "about 3 ms wall on two threads. Each frame sorts the draw list's"
  echo "segments into the horizontal bands they reach once (\`render/edge_bins.h\`),"
  echo "so that a band draws only its own: before that every band walked the"
  echo "whole list, and the largest figures spent most of their frame on the"
  echo "walks. In the viewer under Xvfb at 1920x1080 all 74 figures swept keep up"
  echo "with the 200 frames a second the timer asks for (the lowest at 198.3):"
  echo "on X11 the frame is drawn into the shared memory the X server shows the"
  echo "window from, and put on the screen without waiting for the server"
  echo "(bench/NOTES.md)."
  echo
  group=""
  while IFS=$'\t' read -r _ file name diagram grp; do
    if [ "$grp" != "$group" ]; then
      group=$grp
      echo
      echo "## $group"
      echo
      echo "| picture | name | diagram | vertices | edges | edge chord | segments |"
      echo "|:-:|---|---|--:|--:|--:|--:|"
    fi
    facts=$("$snap" "--describe=$(chosen "$name" "$diagram")")
    value() { sed -n "s/^$1: //p" <<<"$facts"; }
    echo "| <img src=\"uniform/$file.png\" width=\"240\" alt=\"$name\"> | $name | \`$diagram\` | $(value vertices) | $(value edges) | $(value 'edge chord') | $(value segments) |"
  done <<<"$figures"
} >"$page"
ls "$out" | wc -l
du -sh "$out"
