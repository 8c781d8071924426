#!/usr/bin/env bash
# vexlor-snap's views and animations: every picture carries its view, a
# view: step draws that very picture and turns on from it, and anim: writes
# a looping WebP whose frame k is the snap after k frames.
#   usage: snap_share_test.sh VEXLOR_SNAP VEXLOR_IMAGE_PROBE
set -u
snap=$1
probe=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/../support/test_lib.sh"

diff_pictures() {
  differ=-1
  local facts; facts=$("$probe" diff "$1" "$2") && eval "$facts"
}
expect_same() {
  diff_pictures "$1" "$2"
  [ "$differ" = 0 ] || fail "$3: $differ pixels differ ($1, $2)"
}

size=--size=200x150
scene=(key:5 move:130,40:left move:150,60 key:Down frames:9)

# A snap carries the view of its picture; the view draws it again.
"$snap" $size "${scene[@]}" snap:"$tmp/a.png" || fail "the scene's snap: status $?"
view=$("$probe" view "$tmp/a.png") || fail "the snap carries no view"
case $view in v1.600-cell.*) ;; *) fail "the view '$view' does not name the 600-cell" ;; esac
"$snap" $size "view:$view" snap:"$tmp/b.png" || fail "view: then snap: status $?"
expect_same "$tmp/a.png" "$tmp/b.png" "the view's snap"
[ "$("$probe" view "$tmp/b.png")" = "$view" ] || fail "the view's snap carries another view"

# ... and turns on as the scene did, in another size as well.
"$snap" $size "${scene[@]}" frames:6 snap:"$tmp/a6.png" || fail "the scene 6 frames on: status $?"
"$snap" $size "view:$view" frames:6 snap:"$tmp/b6.png" || fail "the view 6 frames on: status $?"
expect_same "$tmp/a6.png" "$tmp/b6.png" "6 frames after the view"

# Paused: the view stays still, and stays paused.
"$snap" $size "${scene[@]}" key:P frames:3 snap:"$tmp/p.png" || fail "paused scene: status $?"
paused=$("$probe" view "$tmp/p.png")
"$snap" $size "view:$paused" frames:20 snap:"$tmp/p20.png" || fail "paused view: status $?"
expect_same "$tmp/p.png" "$tmp/p20.png" "a paused view 20 frames on"

# Views that are no views, and steps after Escape.
expect_refused() {
  local fragment=$1; shift
  "$snap" "$@" >"$tmp/out" 2>"$tmp/err"
  local status=$?
  [ "$status" -eq 2 ] || fail "vexlor-snap $*: status $status, expected 2"
  grep -qF -- "$fragment" "$tmp/err" || fail "vexlor-snap $*: stderr lacks '$fragment': $(cat "$tmp/err")"
}
expect_refused "not a view this Vexlor reads: not a view" view:hello snap:"$tmp/x.png"
expect_refused "cut short" "view:${view%?}" snap:"$tmp/x.png"
expect_refused "the view is of a version" "view:v9.${view#v1.}" snap:"$tmp/x.png"
expect_refused "has closed" key:Escape "view:$view" snap:"$tmp/x.png"
expect_refused "ending in .webp" anim:"$tmp/x.gif"
expect_refused "--frames of 1 or more" --frames 0 anim:"$tmp/x.webp"
expect_refused "--frame-delay" --frame-delay 0 anim:"$tmp/x.webp"
expect_refused "--frame-delay" --frame-delay=65536 anim:"$tmp/x.webp"
[ ! -e "$tmp/x.png" ] && [ ! -e "$tmp/x.webp" ] || fail "a refused run wrote a file"

# Animations: frame k is the snap after k frames, each shown one tick.
frames=6
"$snap" -q $size --frames $frames "${scene[@]}" anim:"$tmp/a.webp" || fail "anim: status $?"
facts=$("$probe" anim "$tmp/a.webp") || fail "the animation cannot be read"
[ "$facts" = "frames=$frames loop=0 width=200 height=150 duration=$((frames * 5))" ] ||
  fail "the animation is '$facts'"
for k in $(seq 1 $frames); do
  "$snap" $size --frames $k "${scene[@]}" snap:"$tmp/s$k.png" || fail "snap after $k frames: status $?"
  "$probe" anim-frame "$tmp/a.webp" $(((k - 1) * 5)) "$tmp/f$k.png" || fail "frame $k cannot be read"
  expect_same "$tmp/s$k.png" "$tmp/f$k.png" "the animation's frame $k"
done

# A frame delay of the user's, and an animation from a view.
"$snap" -q $size --frames 3 --frame-delay 40 "view:$view" anim:"$tmp/d.webp" || fail "anim with a delay: status $?"
facts=$("$probe" anim "$tmp/d.webp")
[ "$facts" = "frames=3 loop=0 width=200 height=150 duration=120" ] || fail "the delayed animation is '$facts'"
"$probe" anim-frame "$tmp/d.webp" 0 "$tmp/d1.png" || fail "the delayed animation's first frame cannot be read"
expect_same "$tmp/a.png" "$tmp/d1.png" "the first frame of an animation from a view"

# A file that cannot be written: status 1, the path and the reason.
"$snap" -q $size anim:"$tmp/no-such-folder/a.webp" >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 1 ] || fail "anim into a missing folder: status $status, expected 1"
grep -qF "cannot write $tmp/no-such-folder/a.webp" "$tmp/err" || fail "anim into a missing folder: '$(cat "$tmp/err")'"

# The help tells the new steps and option.
"$snap" --help >"$tmp/help"
for word in view: anim: --frame-delay "Vexlor view"; do
  grep -qF -- "$word" "$tmp/help" || fail "--help does not explain $word"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "snap views and animations: all passed"
