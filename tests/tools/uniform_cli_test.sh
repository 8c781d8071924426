#!/usr/bin/env bash
# The uniform family from the command line: vexlor-snap --describe and its
# figure: step, both programs' --list-figures, and vexlor --figure refusing
# what is not a uniform figure (status 2, one line); the regular star
# polychora; slices and the status step.
#   usage: uniform_cli_test.sh VEXLOR VEXLOR_SNAP VEXLOR_IMAGE_PROBE
set -u
vexlor=$1
snap=$2
probe=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/../support/test_lib.sh"

diff_pictures() {
  differ=0
  local facts; facts=$("$probe" diff "$1" "$2") && eval "$facts"
}
lit_of() {
  lit=0
  local facts; facts=$("$probe" stats "$1") && eval "$facts"
}

# --describe: one line each, the counts before the arcs are cut.
"$snap" "--describe=omnitruncated 120-cell" >"$tmp/d" 2>"$tmp/err" || fail "--describe: status $?: $(cat "$tmp/err")"
printf 'name: omnitruncated 120-cell\ndiagram: x5x3x3x\nvertices: 14400\nedges: 28800\nedge chord: 0.078207\nsegments: 1\nfaces: 17040\ncells: 2640\n' >"$tmp/want"
cmp -s "$tmp/d" "$tmp/want" || fail "--describe of the omnitruncated 120-cell printed: $(cat "$tmp/d")"
"$snap" --describe=o3o3o5x >"$tmp/d" || fail "--describe=o3o3o5x: status $?"
grep -qx "name: 120-cell" "$tmp/d" && grep -qx "diagram: x5o3o3o" "$tmp/d" || fail "o3o3o5x described as: $(cat "$tmp/d")"
"$snap" --describe=5 >"$tmp/d" || fail "--describe=5: status $?"
printf 'name: 600-cell\ndiagram: -\nvertices: 120\nedges: 720\nedge chord: 0.618034\nsegments: 3\nfaces: 1200\ncells: 600\n' >"$tmp/want"
cmp -s "$tmp/d" "$tmp/want" || fail "--describe=5 (the twelve's 600-cell) printed: $(cat "$tmp/d")"
for bad in "x3o6o3o:not convex" "s3s3s3s:not uniform" "x101o x3o:polygon out of range" "cube:give a key" \
  "x3o3o:not a diagram"; do
  "$snap" "--describe=${bad%%:*}" >"$tmp/d" 2>"$tmp/err"
  status=$?
  [ "$status" -eq 2 ] || fail "--describe=${bad%%:*}: status $status, expected 2"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -qF "${bad#*:}" "$tmp/err" || fail "--describe=${bad%%:*} said: $(cat "$tmp/err")"
done

# The list: the twelve first, then the family, each with a name and a diagram.
"$snap" --list-figures >"$tmp/snap-list" || fail "vexlor-snap --list-figures: status $?"
"$vexlor" --list-figures >"$tmp/vexlor-list" || fail "vexlor --list-figures: status $?"
cmp -s "$tmp/snap-list" "$tmp/vexlor-list" || fail "vexlor and vexlor-snap list the figures differently"
[ "$(head -n 12 "$tmp/snap-list" | cut -f1 | tr -d '\n')" = "1234567890ER" ] || fail "the list does not start with the twelve"
family=$(tail -n +13 "$tmp/snap-list" | awk -F'\t' '$1 == "-" && NF == 5' | wc -l)
[ "$family" -eq "$(($(wc -l <"$tmp/snap-list") - 12))" ] || fail "a family line is not -, FILE-NAME, NAME, DIAGRAM, GROUP"
for line in "$(printf -- '-\tsnub-24-cell\tsnub 24-cell\ts3s4o3o\tF4')" \
  "$(printf -- '-\tgrand-antiprism\tgrand antiprism\t-\tH4')" \
  "$(printf -- '-\t5-8-duoprism\t5,8-duoprism\tx5o x8o\tduoprisms')"; do
  grep -qxF -- "$line" "$tmp/snap-list" || fail "the list lacks '$line'"
done

# figure: shows the family's figures; either reading of a diagram is the
# same picture; the twelve by name are their keys' pictures.
"$snap" --size 240x180 --frames 0 move:150,110 \
  key:Space "figure:x x3o5o" frames:10 snap:"$tmp/a.png" key:Space "figure:o5o3x X" frames:10 snap:"$tmp/b.png" \
  key:Space "figure:snub 24-cell" frames:10 snap:"$tmp/c.png" \
  key:Space figure:600-cell frames:10 snap:"$tmp/d.png" key:Space key:5 frames:10 snap:"$tmp/e.png" \
  2>"$tmp/err" || fail "figure: steps: status $?: $(cat "$tmp/err")"
diff_pictures "$tmp/a.png" "$tmp/b.png"
[ "$differ" -eq 0 ] || fail "x x3o5o and o5o3x x gave different pictures ($differ pixels)"
diff_pictures "$tmp/a.png" "$tmp/c.png"
[ "$differ" -gt 500 ] || fail "the snub 24-cell looks like the icosahedron prism ($differ pixels differ)"
diff_pictures "$tmp/d.png" "$tmp/e.png"
[ "$differ" -eq 0 ] || fail "figure:600-cell is not key 5's picture ($differ pixels differ)"
lit_of "$tmp/c.png"
[ "$lit" -gt 500 ] || fail "the snub 24-cell lit $lit pixels"
# A picture of a family figure carries its view, which names the figure by
# its file name and draws the very picture again; file names are names too.
"$snap" --size 240x180 "figure:snub 24-cell" move:150,110 key:Down frames:7 snap:"$tmp/v.png" \
  2>"$tmp/err" || fail "a snap of the snub 24-cell: status $?: $(cat "$tmp/err")"
view=$("$probe" view "$tmp/v.png") || fail "the snub 24-cell's picture carries no view"
case $view in v1.snub-24-cell.*) ;; *) fail "the view '$view' does not name the snub 24-cell" ;; esac
"$snap" --size 240x180 key:5 "view:$view" snap:"$tmp/w.png" 2>"$tmp/err" || fail "view: of the snub 24-cell: $(cat "$tmp/err")"
diff_pictures "$tmp/v.png" "$tmp/w.png"
[ "$differ" -eq 0 ] || fail "the snub 24-cell's view drew another picture ($differ pixels differ)"
"$snap" --describe=5-8-duoprism | grep -qx "name: 5,8-duoprism" || fail "--describe=5-8-duoprism"
"$snap" figure:x3o7o3o snap:"$tmp/x.png" >/dev/null 2>"$tmp/err"
[ $? -eq 2 ] && grep -qF "not convex" "$tmp/err" && [ ! -e "$tmp/x.png" ] || fail "figure:x3o7o3o: $(cat "$tmp/err")"

# vexlor --figure: the family by name or diagram passes the parser (--help
# then answers without a display); a faulty diagram is one line, status 2.
"$vexlor" "--figure=rectified 600-cell" --help >/dev/null || fail "vexlor --figure='rectified 600-cell': status $?"
"$vexlor" --figure=x5o\ x8o --help >/dev/null || fail "vexlor --figure='x5o x8o': status $?"
"$vexlor" --figure=s3s3s3s >/dev/null 2>"$tmp/err"
[ $? -eq 2 ] && [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -qF "not uniform" "$tmp/err" ||
  fail "vexlor --figure=s3s3s3s: $(cat "$tmp/err")"

# The regular star polychora: by symbol, name and diagram; a group of their
# own in the list; a symbol of none of them is refused in one line.
printf 'name: great grand stellated 120-cell\ndiagram: x5/2o3o3o\nvertices: 600\nedges: 1200\nedge chord: 1.851230\nsegments: 36\nfaces: 720\ncells: 120\n' >"$tmp/want"
"$snap" "--describe={5/2,3,3}" >"$tmp/d" 2>"$tmp/err" || fail "--describe={5/2,3,3}: status $?: $(cat "$tmp/err")"
cmp -s "$tmp/d" "$tmp/want" || fail "--describe={5/2,3,3} printed: $(cat "$tmp/d")"
"$snap" --describe=o3o5o5/2x | grep -qx "name: small stellated 120-cell" || fail "--describe=o3o5o5/2x"
[ "$("$snap" --list-figures | grep -c "regular star polychora\$")" -eq 10 ] || fail "--list-figures lists not ten stars"
"$vexlor" "--figure=grand 600-cell" --help >/dev/null || fail "vexlor --figure='grand 600-cell': status $?"
"$vexlor" "--figure={5/2,5/2,5/2}" >/dev/null 2>"$tmp/err"
[ $? -eq 2 ] && [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -qF "not one of the ten regular star polychora" "$tmp/err" ||
  fail "vexlor --figure={5/2,5/2,5/2}: $(cat "$tmp/err")"
"$snap" "figure:great 120-cell" snap:"$tmp/s.png" >/dev/null || fail "figure:great 120-cell: status $?"
lit_of "$tmp/s.png"
[ "$lit" -gt 1000 ] || fail "the great 120-cell lit $lit pixels"

# Slices: the tesseract's section at the centre is a cube, the 16-cell's an
# octahedron (status prints the status line as one line).
out=$("$snap" figure:2 slice status slice:0.9 status slice:off status) || fail "slice steps: status $?"
echo "$out" | sed -n 1p | grep -qF "section: 8 points, 12 arcs" || fail "the tesseract's slice: $out"
echo "$out" | sed -n 2p | grep -qF "section: 0 points, 0 arcs" || fail "the tesseract's slice at 0.9: $out"
echo "$out" | sed -n 3p | grep -qF "section:" && fail "slice:off still counts a section: $out"
[ "$(echo "$out" | wc -l)" -eq 3 ] || fail "status printed other than one line each: $out"
"$snap" figure:1 slice status | grep -qF "section: 6 points, 12 arcs" || fail "the 16-cell's slice"
"$snap" figure:2 slice snap:"$tmp/c.png" >/dev/null || fail "slice snap: status $?"
"$snap" figure:2 snap:"$tmp/f.png" >/dev/null || fail "snap: status $?"
diff_pictures "$tmp/c.png" "$tmp/f.png"
[ "$differ" -gt 0 ] || fail "the slice drew the figure"
"$snap" figure:2 slice:1.5 snap:"$tmp/x.png" >/dev/null 2>"$tmp/err"
[ $? -eq 2 ] && [ ! -e "$tmp/x.png" ] || fail "slice:1.5: $(cat "$tmp/err")"

if [ "$failures" -eq 0 ]; then echo "uniform_cli: all checks passed"; else echo "uniform_cli: $failures failed"; exit 1; fi
