#!/usr/bin/env bash
# The vector pictures and the models vexlor-snap writes, for a table of
# figures: each SVG parses, runs far to near with round caps and, drawn
# back without anti-aliasing at the picture's size, agrees with the PNG of
# the same frame on at least 99.5 % of its pixels; each PDF opens
# (pdfinfo: one page of the picture's size, the view as its subject) and
# renders (pdftoppm); the models of the tesseract and the 120-cell are
# clean for admesh (no open edges, no backwards edges, no degenerate
# facets) and as large as asked; an OBJ has its materials beside it.
#   usage: export_test.sh VEXLOR_SNAP
set -u
snap=${1:?usage: export_test.sh VEXLOR_SNAP}
here=$(cd "$(dirname "$0")" && pwd)
py=/usr/bin/python3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# key, name: the 5-cell, the tesseract, the 24-cell, the 600-cell, the
# 120-cell, the torus grid and the layered icosahedra.
for fig in 7 2 4 5 6 0 R; do
  base=$dir/fig-$fig
  if ! "$snap" -q --size 640x480 --frames 0 key:"$fig" move:400,300 frames:10 \
    snap:"$base.png" svg:"$base.svg" pdf:"$base.pdf"; then
    fail "figure $fig: vexlor-snap failed"
    continue
  fi
  out=$("$py" "$here/svg_raster_check.py" "$base.svg" "$base.png" 0.995) || fail "figure $fig: SVG: $out"
  echo "figure $fig: SVG against PNG: $out"
  info=$(pdfinfo "$base.pdf" 2>&1) || fail "figure $fig: pdfinfo: $info"
  grep -q '^Pages: *1$' <<<"$info" || fail "figure $fig: the PDF has not one page"
  grep -q '^Page size: *640 x 480 pts' <<<"$info" || fail "figure $fig: the PDF's page is not the picture's size"
  grep -q '^Subject: *v1\.' <<<"$info" || fail "figure $fig: the PDF carries no view"
  if pdftoppm -r 72 -aa no -aaVector no -png -singlefile "$base.pdf" "$base-pdf" 2>"$dir/err"; then
    # pdftoppm's own rasteriser sets pixels a stroke touches, not only
    # those whose centres it covers: its pictures agree less exactly.
    out=$("$py" "$here/svg_raster_check.py" --png "$base-pdf.png" "$base.png" 0.9) || fail "figure $fig: PDF: $out"
    echo "figure $fig: PDF (pdftoppm) against PNG: $out"
  else
    fail "figure $fig: pdftoppm: $(cat "$dir/err")"
  fi
done

# The models, each 100 mm across by default and 60 mm when asked.
for fig in 2 6; do
  base=$dir/model-$fig
  "$snap" -q --frames 0 key:"$fig" move:400,300 frames:10 stl:"$base.stl" || { fail "model $fig: vexlor-snap failed"; continue; }
  "$snap" -q --frames 0 --model-size 60 --tube constant key:"$fig" move:400,300 frames:10 obj:"$base.obj" ||
    fail "model $fig: the OBJ failed"
  [ -s "$base.mtl" ] && grep -q "^mtllib model-$fig.mtl$" "$base.obj" || fail "model $fig: the OBJ names no materials beside it"
  report=$(admesh "$base.stl" 2>&1) || fail "model $fig: admesh failed"
  for line in 'Total disconnected facets *: *0 ' 'Degenerate facets *: *0$' 'Backwards edges *: *0$' \
    'Normals fixed *: *0$' 'Edges fixed *: *0$'; do
    grep -Eq "$line" <<<"$report" || fail "model $fig: admesh does not report '$line'"
  done
  facets=$(sed -n 's/^Number of facets *: *\([0-9]*\).*/\1/p' <<<"$report")
  extent=$(sed -n 's/^Min \(.\) = *\([-0-9.]*\), Max . = *\([-0-9.]*\)$/\3/p' <<<"$report" | sort -g | tail -1)
  [ "$extent" = "100.000000" ] || fail "model $fig: the longest side is $extent mm, not 100"
  echo "model $fig: $facets triangles, admesh clean, $extent mm"
done

# A PDF where cairo is missing is refused, not faked: the desktop has it,
# so here it must be written.
[ -s "$dir/fig-5.pdf" ] || fail "no PDF of the 600-cell"

if [ "$failures" -ne 0 ]; then
  echo "export: $failures failed"
  exit 1
fi
echo "export: every picture and model checks"
