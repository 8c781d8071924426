#!/usr/bin/env bash
# Makes the Debian package of Vexlor, vexlor_VERSION-1_ARCH.deb, in the
# folder given (default: the project's folder), and prints its path (alone
# on standard output; the build's progress goes to standard error).
# It installs what it needs as ./run.sh does, builds the programs in
# build-package with the flags Debian builds its packages with (hardened:
# stack protector, fortified functions, relro and bind-now; position
# independent as the compiler makes them anyway), installs them into a
# staging folder under /usr, strips the programs, compresses the manual
# pages, adds the copyright, the changelog made from CHANGELOG.md and the
# control file with the dependencies dpkg-shlibdeps finds, and builds the
# package with dpkg-deb.
#
# The same sources give the same bytes: every time stamp is
# SOURCE_DATE_EPOCH, which is, unless set already, the time of the newest
# entry of the package's changelog.
#   usage: ./package.sh [OUTPUT_DIR]
set -euo pipefail
[ $# -le 1 ] || { echo "usage: ./package.sh [OUTPUT_DIR]" >&2; exit 2; }
out=$(realpath -m "${1:-$(dirname "$0")}")
cd "$(dirname "$0")"
umask 022

scripts/ensure_packages.sh cmake g++ make pkg-config libsdl2-dev libx11-dev libxext-dev libsdl2-ttf-dev \
  fonts-dejavu-core libpng-dev libwebp-dev help2man dpkg-dev binutils python3 >&2
mkdir -p "$out"

build=build-package
stage=$build/stage
control=data/package/control.in
maintainer=$(sed -n 's/^Maintainer: //p' "$control")

# The changelog first: its date is the package's time.
mkdir -p "$build"
python3 scripts/debian_changelog.py CHANGELOG.md "$maintainer" >"$build/changelog.Debian"
: "${SOURCE_DATE_EPOCH:=$(dpkg-parsechangelog -l "$build/changelog.Debian" -STimestamp)}"
export SOURCE_DATE_EPOCH

# Debian's flags for a hardened build. None of them changes a number the
# figures are drawn with (-ffp-contract=off stays on every compile);
# ./test.sh compares the packaged vexlor-snap's pictures with the tested
# build's, byte for byte.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DVEXLOR_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" >&2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$out/vexlor_${version}-1_${arch}.deb
head -1 "$build/changelog.Debian" | grep -q "^vexlor ($version-1) " ||
  { echo "error: the newest entry of CHANGELOG.md is not version $version" >&2; exit 1; }

rm -rf "$stage"
DESTDIR=$PWD/$stage cmake --install "$build" >/dev/null
# As Debian strips its programs: no symbols, no compiler notes.
for program in "$stage"/usr/bin/*; do
  strip --remove-section=.comment --remove-section=.note "$program"
done
find "$stage/usr/share/man" -type f -name '*.[1-9]' -exec gzip -9n {} +
doc=$stage/usr/share/doc/vexlor
install -d "$doc"
install -m 644 data/package/copyright "$doc/copyright"
gzip -9n <"$build/changelog.Debian" >"$doc/changelog.Debian.gz"
gzip -9n <CHANGELOG.md >"$doc/changelog.gz"

# The libraries the programs load, as the Debian tools name their packages;
# the font the viewer's help is drawn in is read as a file, so named here.
shlibs=$build/shlibs
rm -rf "$shlibs" && mkdir -p "$shlibs/debian"
printf 'Source: vexlor\n\nPackage: vexlor\nArchitecture: any\n' >"$shlibs/debian/control"
here=$PWD
depends=$(cd "$shlibs" && dpkg-shlibdeps -O -e"$here/$stage/usr/bin/vexlor" -e"$here/$stage/usr/bin/vexlor-snap" \
            2>"$here/$build/shlibdeps.log" | sed -n 's/^shlibs:Depends=//p') ||
  { cat "$build/shlibdeps.log" >&2; exit 1; }
[ -n "$depends" ] || { echo "error: dpkg-shlibdeps found no dependencies" >&2; cat "$build/shlibdeps.log" >&2; exit 1; }
depends="$depends, fonts-dejavu-core"

# Installed-Size as dpkg counts it: KiB, each file rounded up, each other
# entry one.
size=$(find "$stage" -mindepth 1 \( -type f -printf '%s\n' \) -o \( -printf '1024\n' \) |
       awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
install -d "$stage/DEBIAN"
sed -e "s/@VERSION@/$version-1/" -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
  "$control" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

# Every file of the same time (a checkout's times differ from clone to
# clone), owned by root.
find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
rm -f "$deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
