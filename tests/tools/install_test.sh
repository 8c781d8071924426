#!/usr/bin/env bash
# What `cmake --install` puts on a desktop: both programs, their manual
# pages saying what their --help says, the menu entry (valid, without even a
# hint) and the menu icons in every hicolor size, each a square of its size
# with the figure lit in the middle, the small ones in lines still white
# (not faded to grey), and the scalable one.
#   usage: install_test.sh BUILD_DIR VEXLOR_IMAGE_PROBE
set -u
build=$1
probe=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing; ./test.sh installs desktop-file-utils"
command -v man >/dev/null || fail "man is missing"

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || fail "cmake --install failed: $(cat "$tmp/install.log")"
p=$tmp/prefix
for f in bin/vexlor bin/vexlor-snap share/applications/vexlor.desktop share/man/man1/vexlor.1 share/man/man1/vexlor-snap.1; do
  [ -s "$p/$f" ] || fail "$f is not installed"
done
echo "ok: programs, menu entry and manual pages installed"

out=$(desktop-file-validate "$p/share/applications/vexlor.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has something to say: $out"
echo "ok: the menu entry passes desktop-file-validate without a hint"
# "Open with Vexlor" on a saved picture reopens its view.
grep -qx 'Exec=vexlor %f' "$p/share/applications/vexlor.desktop" || fail "the menu entry does not pass a file to vexlor"
grep -qx 'MimeType=image/png;' "$p/share/applications/vexlor.desktop" || fail "the menu entry does not open PNG pictures"
echo "ok: the menu entry opens PNG pictures"

# Every option line of --help is in the manual page (as man renders it).
for program in vexlor vexlor-snap; do
  MANWIDTH=200 man -l "$p/share/man/man1/$program.1" 2>/dev/null | tr -s ' ' >"$tmp/$program.man"
  "$p/bin/$program" --help >"$tmp/$program.help" || fail "$program --help failed"
  grep -oE '^  (-[a-z], )?--[a-z-]+' "$tmp/$program.help" | sed 's/^ *//' >"$tmp/$program.options"
  [ -s "$tmp/$program.options" ] || fail "no options found in $program --help"
  while read -r option; do
    grep -qF -- "$option" "$tmp/$program.man" || fail "$program(1) lacks $option"
  done <"$tmp/$program.options"
  version=$("$p/bin/$program" --version)
  grep -qF -- "$version" "$tmp/$program.man" || fail "$program(1) does not give the version '$version'"
done
echo "ok: vexlor(1) and vexlor-snap(1) tell every option of --help and the version"

# The sections a reader looks for, and vexlor-snap's options and steps each
# one paragraph under its own name (a description cut in two reads as two).
for program in vexlor vexlor-snap; do
  grep -qx "SYNOPSIS" "$tmp/$program.man" || fail "$program(1) has no SYNOPSIS"
  grep -qE "^ $program \\[OPTION\\]\.\.\." "$tmp/$program.man" || fail "$program(1) has no usage in its SYNOPSIS"
done
for line in "ENVIRONMENT" "FILES" " XSCREENSAVER_WINDOW" " XDG_PICTURES_DIR"; do
  grep -qxF -- "$line" "$tmp/vexlor.man" || fail "vexlor(1) lacks the line '$line'"
done
grep -qF "in XDG_PICTURES_DIR, else in ~/Pictures (made if missing)" "$tmp/vexlor.man" || fail "vexlor(1) does not tell where pictures go"
for tag in " --size=WxH" " --list-figures" " key:KEY[*N]" " key:1 to key:9, key:0, key:E, key:R" " key:Home" " key:P pause or resume the turning"; do
  grep -qxF -- "$tag" "$tmp/vexlor-snap.man" || fail "vexlor-snap(1) has no paragraph named '$tag'"
done
grep -qxF -- " print every figure, one a line: the twelve in slot order as KEY<tab>FILE-NAME<tab>NAME, then the uniform family by group as -<tab>FILE-NAME<tab>NAME<tab>DIAGRAM<tab>GROUP, and exit" "$tmp/vexlor-snap.man" ||
  fail "vexlor-snap(1) splits the paragraph of --list-figures"
echo "ok: SYNOPSIS in both pages, ENVIRONMENT and FILES in vexlor(1), vexlor-snap(1) in whole paragraphs"

for size in 16 22 24 32 48 64 128 256; do
  icon=$p/share/icons/hicolor/${size}x$size/apps/vexlor.png
  [ -s "$icon" ] || fail "no ${size}x$size icon"
  facts=$("$probe" stats "$icon") || fail "cannot read $icon"
  eval "$facts"
  [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || fail "the ${size}x$size icon is ${width}x$height"
  [ "$centre_lit" -gt 0 ] || fail "the ${size}x$size icon shows nothing in the middle"
  if [ "$size" -le 24 ]; then
    [ "$bright" -ge $((2 * size)) ] ||
      fail "the ${size}x$size icon has $bright bright pixels, fewer than $((2 * size)): its lines fade to grey"
  fi
done
echo "ok: menu icons in 8 hicolor sizes, 16 to 256, those to 24 in white lines"

svg=$p/share/icons/hicolor/scalable/apps/vexlor.svg
[ -s "$svg" ] || fail "no scalable icon"
head -c 200 "$svg" | grep -q '^<?xml' || fail "$svg does not start as XML"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "$svg has no svg element"
grep -q 'viewBox="0 0 256 256"' "$svg" || fail "$svg has no square viewBox"
grep -q '</svg>' "$svg" || fail "$svg is cut short"
echo "ok: the scalable icon beside them"
echo "install_test: all checks passed"
