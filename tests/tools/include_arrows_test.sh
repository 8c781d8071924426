#!/usr/bin/env bash
# The rooms of src/ and who may enter whom: every #include "room/..." of a
# file in src/ must name its own room or one its room may need, so that the
# arrows run one way: app -> render -> figures -> geometry, render -> gfx,
# app -> framework -> gfx, io -> gfx, each backend (platform/sdl,
# platform/web, platform/headless) -> framework, and everyone -> base (the
# checks, which need nothing). The backends do not enter one another, and
# no room but the programs' entry points enters a backend.
# A room's source file keeps its own header in its own room, so that no
# room declares what another defines. Only platform/sdl/ includes SDL and
# only platform/web/ emscripten.
#   usage: include_arrows_test.sh SRC_DIR
set -u
src=${1:?usage: include_arrows_test.sh SRC_DIR}
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The rooms each room may include besides itself.
allowed_for() {
  case $1 in
    base) echo "" ;;
    geometry) echo "base" ;;
    gfx) echo "base" ;;
    figures) echo "base geometry" ;;
    render) echo "base geometry figures gfx" ;;
    framework) echo "base gfx" ;;
    platform/sdl | platform/web | platform/headless) echo "base gfx framework" ;;
    io) echo "base gfx" ;;
    app) echo "base geometry figures render gfx framework io" ;;
    *) return 1 ;;
  esac
}

checked=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  room=${rel%%/*}
  # Each backend is a room of its own: platform/<backend>.
  if [ "$room" = platform ]; then
    rest=${rel#platform/}
    [ "$rest" != "${rest%%/*}" ] && room=platform/${rest%%/*}
  fi
  base=$(basename "$rel")
  # The programs' entry points (main.cpp, platform/web/web_main.cpp) stand
  # above every room; they keep only the SDL and emscripten rules below.
  entry=false
  if [ "$room" = "$rel" ] || [ "$base" = web_main.cpp ]; then entry=true; fi
  if ! $entry && ! allowed=$(allowed_for "$room"); then
    fail "$rel is in a room the arrows do not know: $room"
    continue
  fi
  checked=$((checked + 1))
  stem=${base%.*}
  while IFS= read -r included; do
    $entry && break
    target=${included%%/*}
    if [ "$target" = "$included" ]; then
      # A bare name is a header beside it (or the build's generated version).
      if [ ! -e "$(dirname "$file")/$included" ] && [ "$included" != vexlor_version.h ]; then
        fail "$rel includes $included by a bare name, but it is not beside it: write room/file.h"
      fi
      continue
    fi
    if [ "$target" = platform ]; then
      rest=${included#platform/}
      target=platform/${rest%%/*}
    fi
    if [ "$target" != "$room" ] && [[ " $allowed " != *" $target "* ]]; then
      fail "$rel includes $included: $room may include only its own room and: ${allowed:-nothing}"
    fi
    # A source file's own header lives in its own room.
    if [ "${base##*.}" = cpp ] && [ "$(basename "$included")" = "$stem.h" ] && [ "$target" != "$room" ]; then
      fail "$rel defines what $included declares: the header belongs in $room/"
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  if grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SDL' "$file" && [[ $rel != platform/sdl/* ]]; then
    fail "$rel includes SDL: only platform/sdl/ may"
  fi
  if grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*<emscripten' "$file" && [[ $rel != platform/web/* ]]; then
    fail "$rel includes emscripten: only platform/web/ may"
  fi
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

# A tree where nothing was looked at proves nothing.
if [ "$checked" -lt 20 ]; then
  fail "only $checked files checked under $src"
fi

if [ "$failures" -ne 0 ]; then
  echo "include_arrows: $failures failed"
  exit 1
fi
echo "include_arrows: $checked files keep to their rooms"
