#!/usr/bin/env bash
# The picture tool compiled to WebAssembly, run by node, must draw what the
# native tool draws: one script visits all twelve figures, a few of the
# uniform family (by name and by diagram: the snub 24-cell, the grand
# antiprism, the omnitruncated tesseract, a duoprism, an antiprismatic
# prism; the omnitruncated 120-cell, the largest, in a run of its own at a
# small size), every branch of
# the mouse (no button, left, right, Shift, a button with Shift), Insert, Up,
# Down and Space, element-first turns and every stereo mode, and every
# picture of the two runs must hold the same
# pixels and the same view; a view from either side drawn by the other
# gives the same picture again. Exits non-zero, naming the pictures, on any
# difference.
#   usage: snap_parity.sh NATIVE_SNAP IMAGE_PROBE WASM_SNAP_JS
set -euo pipefail
native_snap=$(realpath "$1") probe=$(realpath "$2") wasm_snap=$(realpath "$3")
node=$(command -v node || command -v nodejs)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/native" "$work/wasm"

# An odd size, so that no halving comes out even by luck.
w=641 h=479
steps=(move:$((w / 2 + 37)),$((h / 2 - 23)) frames:15)
n=0
snap() { steps+=("snap:$(printf '%02d' $n)-$1.png"); n=$((n + 1)); }
mapfile -t keys < <("$native_snap" --list-figures | grep -v '^-' | cut -f1)
[ ${#keys[@]} -eq 12 ] || { echo "FAIL: vexlor-snap --list-figures gave ${#keys[@]} figures, 12 expected" >&2; exit 1; }
for key in "${keys[@]}"; do
  steps+=("key:$key" frames:7)
  snap "figure-$key"
done
family=("snub 24-cell" "grand antiprism" "omnitruncated tesseract" "x5o x8o" "7-gonal antiprismatic prism")
for figure in "${family[@]}"; do
  steps+=("figure:$figure" frames:7)
  snap "family-${figure// /-}"
done
steps+=(key:5)
steps+=(move:$((w / 3)),$((h * 3 / 4)):left frames:3);        snap left
steps+=(move:0,0:left frames:2);                              snap left-corner
steps+=(move:10,$((h / 2)):left);                             snap left-back
steps+=(move:$((w / 2)),$((h / 5)):right frames:3);           snap right
steps+=(move:5,0:right);                                      snap right-top
steps+=(move:$((w / 2)),$((h - 1)):right);                    snap right-back
steps+=(move:$((w / 4)),$((h * 2 / 3)):shift frames:3);       snap shift
steps+=(move:$((w / 4)),$((h / 3)):left+shift frames:2);      snap left-shift
steps+=(move:$((w / 4)),0:shift);                             snap shift-top
steps+=(key:Insert move:$((w / 2 - 51)),$((h / 2 + 33)) frames:9); snap insert
steps+=(key:Insert*2 frames:4);                               snap insert-twice
steps+=(key:Up*3 frames:9);                                   snap up
steps+=(key:Down*5 frames:9);                                 snap down
steps+=(key:Space);                                           snap space
steps+=(move:$((w / 2)),$((h / 2)) key:Space key:R);          snap still
# Ways of looking: element-first turns (each frame of the turn is one the
# page draws too) and every stereo mode, on a turning 24-cell.
steps+=(key:4 move:$((w / 2 + 29)),$((h / 2 - 17)) frames:5 first:vertex); snap first-vertex
steps+=(first:edge,far);                                      snap first-edge-far
steps+=(first:vertex frames:3);                               snap first-vertex-again
steps+=(key:V frames:31);                                     snap first-mid-turn
steps+=(stereo:cross move:$((w / 2 + 41)),$((h / 2 + 13)) frames:4); snap stereo-cross
steps+=(stereo:parallel key:Equal*3 frames:3);                snap stereo-parallel
steps+=(stereo:anaglyph key:Minus frames:3);                  snap stereo-anaglyph
steps+=(key:S frames:2);                                      snap stereo-off

(cd "$work/native" && "$native_snap" --size ${w}x$h --frames 2 "${steps[@]}")
(cd "$work/wasm" && "$node" --no-experimental-fetch "$wasm_snap" --size ${w}x$h --frames 2 "${steps[@]}")

# The largest of the family, 14,400 vertices and 28,800 edges before they
# are cut into arcs, turning, at a small size.
largest=(--size 161x121 --frames 2 move:97,43 frames:3 "figure:x3x3x5x" frames:5 "snap:$(printf '%02d' $n)-family-x3x3x5x.png")
n=$((n + 1))
(cd "$work/native" && "$native_snap" "${largest[@]}")
(cd "$work/wasm" && "$node" --no-experimental-fetch "$wasm_snap" "${largest[@]}")

failed=0 compared=0 lit_figures=0 lit_family=0
for native in "$work"/native/*.png; do
  name=$(basename "$native")
  wasm="$work/wasm/$name"
  if [ ! -f "$wasm" ]; then
    echo "FAIL $name: the WebAssembly tool wrote no such picture" >&2
    failed=$((failed + 1))
    continue
  fi
  result=$("$probe" diff "$native" "$wasm")
  if [ "$result" != "differ=0" ]; then
    echo "FAIL $name: $result pixels differ from the native picture" >&2
    failed=$((failed + 1))
  fi
  compared=$((compared + 1))
  case $name in
    *figure-*)
      eval "$("$probe" stats "$native")"
      # shellcheck disable=SC2154 # lit comes from the probe
      [ "$lit" -gt 1000 ] && lit_figures=$((lit_figures + 1)) ;;
    *family-*)
      eval "$("$probe" stats "$native")"
      [ "$lit" -gt 1000 ] && lit_family=$((lit_family + 1)) ;;
  esac
done

# Views: every picture carries one, the same on both sides to the
# character; a view taken from a native picture and put into the
# WebAssembly tool (and the other way round) draws the same pixels.
views_differ=0
for native in "$work"/native/*.png; do
  name=$(basename "$native")
  [ -f "$work/wasm/$name" ] || continue
  native_view=$("$probe" view "$native" 2>/dev/null || true)
  wasm_view=$("$probe" view "$work/wasm/$name" 2>/dev/null || true)
  if [ -z "$native_view" ] || [ "$native_view" != "$wasm_view" ]; then
    echo "FAIL $name: the views differ: native '$native_view', WebAssembly '$wasm_view'" >&2
    views_differ=$((views_differ + 1))
  fi
done
failed=$((failed + views_differ))
for pattern in figure-5 family-grand-antiprism insert-twice up first-edge-far stereo-parallel stereo-anaglyph; do
  name=$(basename "$(ls "$work"/native/*-$pattern.png)")
  view=$("$probe" view "$work/native/$name")
  (cd "$work/wasm" && "$node" --no-experimental-fetch "$wasm_snap" --size ${w}x$h "view:$view" "snap:view-$name")
  (cd "$work/native" && "$native_snap" --size ${w}x$h "view:$("$probe" view "$work/wasm/$name")" "snap:view-$name")
  for side in wasm native; do
    result=$("$probe" diff "$work/native/$name" "$work/$side/view-$name")
    if [ "$result" != "differ=0" ]; then
      echo "FAIL $name: the view put into the $side tool draws other pixels ($result)" >&2
      failed=$((failed + 1))
    fi
  done
done

if [ "$compared" -ne "$n" ]; then
  echo "FAIL: the native tool wrote $compared pictures, $n expected" >&2
  failed=$((failed + 1))
fi
# A figure drawn as nothing on both sides would compare equal and prove
# nothing: every figure must show.
if [ "$lit_figures" -ne 12 ]; then
  echo "FAIL: only $lit_figures of the 12 figure pictures show a figure" >&2
  failed=$((failed + 1))
fi
if [ "$lit_family" -ne $((${#family[@]} + 1)) ]; then
  echo "FAIL: only $lit_family of the $((${#family[@]} + 1)) pictures of the uniform family show a figure" >&2
  failed=$((failed + 1))
fi
echo "snap parity: $compared pictures compared, $failed failures"
[ "$failed" -eq 0 ]
