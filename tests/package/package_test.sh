#!/usr/bin/env bash
# The Debian package ./package.sh makes, without installing it: its control
# data (dpkg-deb -I), its files (dpkg-deb -c) owned by root with the
# modes Debian wants, the programs stripped and hardened, their pictures
# byte for byte those of the tested build (the package's compiler flags
# change no pixel), the manual pages and changelogs compressed, the
# screen saver's panel (screen_saver_xml_test.py) and lintian with no
# error and no warning but those tests/package/lintian_expected.txt lists
# with the reason each stays.
#   usage: package_test.sh PACKAGE.deb NATIVE_BUILD_DIR
set -u
deb=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for tool in dpkg-deb lintian xmllint readelf man; do
  command -v "$tool" >/dev/null || fail "$tool is missing; ./test.sh installs it"
done
[ -s "$deb" ] || fail "no package $deb"
version=$("$build/vexlor" --version | sed 's/^vexlor //')
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "vexlor_${version}-1_${arch}.deb" ] || fail "the package is named $(basename "$deb")"

# ---- The control data. ----
info=$(dpkg-deb -I "$deb") || fail "dpkg-deb -I cannot read $deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vexlor ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version), not $version-1"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ "$(field Suggests)" = xscreensaver ] || fail "Suggests: $(field Suggests)"
depends=$(field Depends)
for lib in 'libc6 (>= ' 'libsdl2-2.0-0 (>= ' 'libsdl2-ttf-2.0-0 (>= ' 'libpng16-16 (>= ' 'libwebp7 (>= ' \
           'libx11-6' 'libxext6' 'libstdc++6 (>= ' fonts-dejavu-core; do
  grep -qF -- "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
description=$(field Description)
[ "$(head -1 <<<"$description")" = "viewer of four-dimensional wire-frame figures" ] ||
  fail "the description's summary is '$(head -1 <<<"$description")'"
[ "$(wc -l <<<"$description")" -ge 8 ] || fail "the description says too little: $description"
grep -q "Installed-Size: [1-9]" <<<"$info" || fail "no Installed-Size: $info"
echo "ok: control: vexlor $version-1 $arch, section graphics, libraries from dpkg-shlibdeps and the font, Suggests xscreensaver"

# ---- The files, their owners and modes. ----
dpkg-deb -c "$deb" >"$tmp/list" || fail "dpkg-deb -c cannot list $deb"
awk '{ print $6 }' "$tmp/list" | sed 's|^\./|/|; s|/$||' | grep -v '^$' | LC_ALL=C sort >"$tmp/paths"
expected=(
  /usr/bin/vexlor /usr/bin/vexlor-snap
  "/usr/libexec/xscreensaver/vexlor"
  /usr/share/applications/vexlor.desktop /usr/share/applications/screensavers/vexlor.desktop
  /usr/share/doc/vexlor/copyright /usr/share/doc/vexlor/changelog.Debian.gz /usr/share/doc/vexlor/changelog.gz
  /usr/share/icons/hicolor/scalable/apps/vexlor.svg
  /usr/share/man/man1/vexlor.1.gz /usr/share/man/man1/vexlor-snap.1.gz /usr/share/man/man6/vexlor.6.gz
  /usr/share/xscreensaver/config/vexlor.xml
)
for size in 16 22 24 32 48 64 128 192 256 512; do
  expected+=("/usr/share/icons/hicolor/${size}x$size/apps/vexlor.png")
done
for path in "${expected[@]}"; do
  grep -qxF -- "$path" "$tmp/paths" || fail "the package lacks $path"
done
files=$(grep -vc '/$' <(awk '{ print $6 }' "$tmp/list"))
[ "$files" -eq ${#expected[@]} ] || fail "the package holds $files files and links, expected ${#expected[@]}: $(cat "$tmp/paths")"
grep -q '^/usr/local\|^/opt\|^/home' "$tmp/paths" && fail "files outside /usr: $(grep '^/usr/local\|^/opt\|^/home' "$tmp/paths")"
awk '$2 != "root/root" { print }' "$tmp/list" | grep . && fail "files not owned by root"
grep -q '^lrwxrwxrwx .* \./usr/libexec/xscreensaver/vexlor -> \.\./\.\./bin/vexlor$' "$tmp/list" ||
  fail "/usr/libexec/xscreensaver/vexlor is not a link to ../../bin/vexlor: $(grep xscreensaver/vexlor "$tmp/list")"
awk '/^d/ && $1 != "drwxr-xr-x" { print }' "$tmp/list" | grep . && fail "folders not 755"
awk '/^-/ && $6 ~ /usr\/bin\// && $1 != "-rwxr-xr-x" { print }' "$tmp/list" | grep . && fail "programs not 755"
awk '/^-/ && $6 !~ /usr\/bin\// && $1 != "-rw-r--r--" { print }' "$tmp/list" | grep . && fail "files not 644"
echo "ok: files: ${#expected[@]} files and the link among them, in /usr only, owned by root, folders and programs 755, the rest 644"

# ---- The programs: stripped, hardened, the tested build's pictures. ----
root=$tmp/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x cannot unpack $deb"
for program in vexlor vexlor-snap; do
  p=$root/usr/bin/$program
  readelf -S "$p" | grep -q '\.symtab' && fail "$program is not stripped"
  readelf -h "$p" | grep -q 'Type: *DYN' || fail "$program is not position independent"
  readelf -l "$p" | grep -q GNU_RELRO || fail "$program has no relro"
  readelf -d "$p" | grep -q 'FLAGS.*\bNOW\b' || fail "$program is not bound now"
  readelf --dyn-syms -W "$p" | grep -q '__stack_chk_fail' || fail "$program has no stack protector"
  readelf --dyn-syms -W "$p" | grep -q '__[a-z]*_chk@' || fail "$program uses no fortified function"
done
[ "$("$root/usr/bin/vexlor" --version)" = "vexlor $version" ] || fail "the packaged vexlor says $("$root/usr/bin/vexlor" --version)"
[ "$("$root/usr/bin/vexlor-snap" --version)" = "vexlor-snap $version" ] || fail "the packaged vexlor-snap is not $version"
echo "ok: programs: stripped, position independent, relro, bind now, stack protector, fortified; version $version"
# Every one of the twelve and two of the family, turned a while, and the
# menu icon: the whole drawing path, from the figures to the pen table.
steps=()
for key in 1 2 3 4 5 6 7 8 9 0 E R; do
  steps+=("--size 240x180 key:$key move:170,60 frames:30 snap:%s")
done
steps+=("--size 300x300 figure:snub-24-cell move:250,120 frames:25 snap:%s"
        "--size 256x200 figure:x5o3x3o move:10,10:left move:200,150 frames:12 snap:%s"
        "--size 512x512 key:2 move:120,80:left move:300,280 frames:30 move:256,256 icon:48:%s")
n=0
for step in "${steps[@]}"; do
  n=$((n + 1))
  # shellcheck disable=SC2059,SC2046
  "$root/usr/bin/vexlor-snap" $(printf -- "$step" "$tmp/packaged-$n.png") >/dev/null 2>"$tmp/snap.err" ||
    fail "the packaged vexlor-snap failed: $(cat "$tmp/snap.err")"
  # shellcheck disable=SC2059,SC2046
  "$build/tools/vexlor-snap" $(printf -- "$step" "$tmp/tested-$n.png") >/dev/null 2>"$tmp/snap.err" ||
    fail "the tested vexlor-snap failed: $(cat "$tmp/snap.err")"
  cmp -s "$tmp/packaged-$n.png" "$tmp/tested-$n.png" || fail "the packaged build draws $step otherwise than the tested one"
done
echo "ok: the packaged vexlor-snap's pictures are the tested build's, byte for byte ($n pictures)"

# ---- Manual pages and changelogs. ----
for page in man1/vexlor.1.gz man1/vexlor-snap.1.gz man6/vexlor.6.gz; do
  gzip -t "$root/usr/share/man/$page" || fail "$page is not gzip"
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/$page" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "$page: man warns: $out"
done
doc=$root/usr/share/doc/vexlor
zcat "$doc/changelog.Debian.gz" >"$tmp/changelog" || fail "changelog.Debian.gz is not gzip"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -SVersion)" = "$version-1" ] || fail "changelog.Debian's newest entry is not $version-1"
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"
echo "ok: manual pages and changelogs compressed, man without a warning, changelog $version-1, machine-readable copyright"

# ---- The screen saver's panel, against the packaged program. ----
/usr/bin/python3 "$here/screen_saver_xml_test.py" "$root/usr/share/xscreensaver/config/vexlor.xml" "$root/usr/bin/vexlor" ||
  fail "the packaged screen saver's panel"

# ---- lintian. ----
lintian --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1
grep '^E:' "$tmp/lintian" && fail "lintian finds errors (above)"
grep '^W:' "$tmp/lintian" | sed 's/^W: vexlor: //' | LC_ALL=C sort -u >"$tmp/warnings"
grep -v '^#' "$here/lintian_expected.txt" | sed 's/ *#.*//' | grep . | LC_ALL=C sort -u >"$tmp/expected"
unexpected=$(LC_ALL=C comm -23 "$tmp/warnings" "$tmp/expected")
[ -z "$unexpected" ] || fail "lintian warns of what lintian_expected.txt does not list: $unexpected"
echo "ok: lintian: no error; warnings: $(wc -l <"$tmp/warnings") (each in lintian_expected.txt with its reason)"
echo "package_test: all checks passed"
