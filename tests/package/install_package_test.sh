#!/usr/bin/env bash
# Installs the Debian package on this machine as a user would, uses it and
# removes it again: apt-get install ./vexlor_VERSION-1_ARCH.deb (its
# dependencies from the package sources, not xscreensaver, which it only
# suggests), vexlor --version, vexlor-snap to a picture, the screen saver
# under a virtual X screen as xscreensaver starts it (the panel's command
# with every option at its default, drawing into the window named by
# XSCREENSAVER_WINDOW, ended with SIGTERM), then dpkg -r, after which no
# file of the package is left. It changes the system (as root, or through
# sudo), so ./test.sh does not run it; run it by hand:
#   tests/package/install_package_test.sh vexlor_1.1.0-1_amd64.deb
# A machine where vexlor is installed already is left alone (status 1).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
deb=$(realpath "$1")
[ -s "$deb" ] || { echo "error: no package $1: make it with ./package.sh" >&2; exit 2; }
cd "$(dirname "$0")/../.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
tmp=$(mktemp -d)
viewer_pid=""
. scripts/xvfb_session.sh
cleanup() {
  stop_process "$viewer_pid"
  xvfb_stop
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' vexlor 2>/dev/null | grep -q 'installed'; then
  fail "vexlor is installed on this machine already; this test installs and removes it, so it stops here"
fi
scripts/ensure_packages.sh xvfb xauth xdotool x11-apps x11-utils man-db python3

version=$(dpkg-deb -f "$deb" Version)
# What of the package's paths the machine has before (shared folders such
# as /usr/share/man): after the removal these alone may be there.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep . >"$tmp/paths"
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done <"$tmp/paths" >"$tmp/before"
echo "Installing $deb"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
  --no-install-recommends "$deb" >"$tmp/apt.log" 2>&1 || fail "apt-get install failed: $(tail -20 "$tmp/apt.log")"
dpkg-query -W -f='${Status} ${Version}\n' vexlor | grep -qx "install ok installed $version" ||
  fail "after apt-get install, dpkg says: $(dpkg-query -W -f='${Status} ${Version}' vexlor)"
dpkg -L vexlor >"$tmp/files"
echo "ok: apt-get installed vexlor $version ($(wc -l <"$tmp/files") paths)"

[ "$(command -v vexlor)" = /usr/bin/vexlor ] || fail "vexlor is not /usr/bin/vexlor on PATH: $(command -v vexlor)"
[ "$(vexlor --version)" = "vexlor ${version%-*}" ] || fail "vexlor --version says $(vexlor --version)"
[ "$(vexlor-snap --version)" = "vexlor-snap ${version%-*}" ] || fail "vexlor-snap --version says $(vexlor-snap --version)"
echo "ok: vexlor --version: $(vexlor --version)"

(cd "$tmp" && vexlor-snap --size 320x240 key:5 move:200,100 frames:20 snap:picture.png) >"$tmp/snap.out" 2>&1 ||
  fail "vexlor-snap failed: $(cat "$tmp/snap.out")"
[ "$(head -c 8 "$tmp/picture.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "vexlor-snap wrote no PNG"
echo "ok: vexlor-snap drew the 600-cell into a PNG of $(stat -c %s "$tmp/picture.png") bytes"

for page in "1 vexlor" "1 vexlor-snap" "6 vexlor"; do
  man -w $page >/dev/null 2>&1 || fail "man $page finds no page"
done
echo "ok: man vexlor, man vexlor-snap, man 6 vexlor"

# The screen saver as xscreensaver runs it: the panel's command, every
# option at its default (such an option gives no argument), into the
# screen's root window, which XSCREENSAVER_WINDOW names.
hack=/usr/libexec/xscreensaver/vexlor
mapfile -t args < <(/usr/bin/python3 -c '
import sys, xml.etree.ElementTree as ET
for c in ET.parse(sys.argv[1]).getroot().findall("command"):
    print(c.get("arg"))' /usr/share/xscreensaver/config/vexlor.xml)
[ "${args[*]}" = "--root" ] || fail "the panel's command is '${args[*]}'"
xvfb_start 640 480 "$tmp" || fail "cannot start Xvfb"
root_id=$(xwininfo -root | awk '/Window id:/ { print $4 }')
XSCREENSAVER_WINDOW=$root_id "$hack" "${args[@]}" >"$tmp/hack.out" 2>&1 &
viewer_pid=$!
# How many of the screen's pixels are lit (an X window dump: a header, a
# colour map, then the pixels).
lit() {
  xwd -root -silent >"$tmp/screen.xwd" 2>/dev/null || return 1
  /usr/bin/python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
header, _, _, depth, width, height = struct.unpack(">6I", data[:24])
colours = struct.unpack(">I", data[76:80])[0]
pixels = data[header + 12 * colours:]
print(sum(1 for i in range(0, len(pixels), 4) if pixels[i:i + 3] != b"\0\0\0"))' "$tmp/screen.xwd"
}
turning() {
  kill -0 "$viewer_pid" 2>/dev/null || fail "the screen saver ended: $(cat "$tmp/hack.out")"
  local a b
  a=$(lit) && [ "$a" -gt 100 ] || return 1
  cp "$tmp/screen.xwd" "$tmp/first.xwd"
  sleep 0.3
  b=$(lit) && [ "$b" -gt 100 ] || return 1
  ! cmp -s "$tmp/first.xwd" "$tmp/screen.xwd"
}
until_true 60 turning || fail "the screen saver drew no turning figure: $(cat "$tmp/hack.out")"
echo "ok: $hack ${args[*]} draws a turning figure into XSCREENSAVER_WINDOW ($(lit) pixels lit)"
kill -TERM "$viewer_pid"
status=0
until_true 5 bash -c "! kill -0 $viewer_pid 2>/dev/null" || fail "the screen saver did not end on SIGTERM"
wait "$viewer_pid" || status=$?
viewer_pid=""
echo "ok: the screen saver ended on SIGTERM (status $status)"
xvfb_stop

$sudo dpkg -r vexlor >"$tmp/remove.log" 2>&1 || fail "dpkg -r vexlor failed: $(cat "$tmp/remove.log")"
state=$(dpkg-query -W -f='${Status}' vexlor 2>/dev/null || true)
[ -z "$state" ] || [ "$state" = "unknown ok not-installed" ] || [ "$state" = "deinstall ok config-files" ] ||
  fail "after dpkg -r, dpkg says: $state"
left=()
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    grep -qxF -- "$path" "$tmp/before" || left+=("$path")
  fi
done < <(cat "$tmp/paths" "$tmp/files" | grep -vx '/\.\?' | LC_ALL=C sort -u)
[ ${#left[@]} -eq 0 ] || fail "dpkg -r left ${left[*]}"
echo "ok: dpkg -r vexlor removed every file of the package (state: ${state:-none left})"
echo "install_package_test: all checks passed"
