#!/usr/bin/env bash
# The browser version's tests: builds it (scripts/build_web.sh), then
#   0. the page folder with gzip stays under 250 kB, and within a tenth of
#      the figure README.md gives;
#   1. the WebAssembly picture tool under node against the native one;
#   2. the page in headless chromium (page_test.mjs);
#   3. the same page test with a fault planted in the page, which must fail
#      its picture checks, or the test proves nothing.
# Needs the native vexlor-snap and vexlor_image_probe in NATIVE_BUILD_DIR.
# Exits non-zero on the first failure.
#   usage: tests/web/web_tests.sh NATIVE_BUILD_DIR [WEB_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:?usage: tests/web/web_tests.sh NATIVE_BUILD_DIR [WEB_BUILD_DIR]}
web=${2:-build-web}

scripts/build_web.sh "$web"
scripts/ensure_packages.sh chromium
scripts/ensure_node_modules.sh

# What a visitor downloads: the page folder with gzip, at most 250 kB (the
# ways of looking, the star polychora and the SVG writer took it past the
# 150 kB that held while the page drew the family alone). It
# is the folder ./run.sh --web builds and serves (the same script, build
# type and folder), and README.md says how large it is. The installed app's
# icons of 192 and 512 pixels, which only installing the page needs, are
# measured on their own, at most 20 kB.
icons=(vexlor-192.png vexlor-512.png)
bytes=$(tar -C "$web/page" "${icons[@]/#/--exclude=./}" -cf - . | gzip -9 | wc -c)
icon_bytes=$(tar -C "$web/page" -cf - "${icons[@]}" | gzip -9 | wc -c)
echo "page folder with gzip: $bytes bytes, and the app's icons $icon_bytes bytes"
[ "$bytes" -le 250000 ] || { echo "error: the page folder is $bytes bytes with gzip, over 250 kB" >&2; exit 1; }
[ "$icon_bytes" -le 20000 ] || { echo "error: the app's icons are $icon_bytes bytes with gzip, over 20 kB" >&2; exit 1; }
stated=$(sed -n 's/.*with gzip\*\* (\([0-9,]*\)$/\1/p' README.md | tr -d ,)
[ -n "$stated" ] || { echo "error: README.md gives no size of the page folder ('with gzip** (N,NNN')" >&2; exit 1; }
if [ $((bytes * 10)) -lt $((stated * 9)) ] || [ $((bytes * 10)) -gt $((stated * 11)) ]; then
  echo "error: the page folder is $bytes bytes with gzip; README.md says $stated: update README.md" >&2
  exit 1
fi

tests/web/snap_parity.sh "$native/tools/vexlor-snap" "$native/tests/vexlor_image_probe" "$web/tools/vexlor-snap.js"

page_args=(--page "$web/page" --snap "$native/tools/vexlor-snap" --probe "$native/tests/vexlor_image_probe"
           --viewer "$native/vexlor")
node tests/web/page_test.mjs "${page_args[@]}"

log="$web/planted-fault.log"
status=0
node tests/web/page_test.mjs "${page_args[@]}" --plant swap-red-blue >"$log" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -q '^FAIL .*as the native picture' "$log"; then
  echo "error: with red and blue swapped in the page, the page test should fail its picture checks" \
       "(exit status 1); it ended with status $status (whole log: $log):" >&2
  cat "$log" >&2
  exit 1
fi
echo "page test with red and blue swapped in the page: failed as it must ($(grep -c '^FAIL' "$log") checks)"
