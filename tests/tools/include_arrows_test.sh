#!/usr/bin/env bash
# The rooms of src/ and who may enter whom: every #include "room/..." of a
# file in src/ must name its own room or one its room may need, so that the
# arrows run one way: app -> render -> figures -> geometry, render and app
# -> platform, and everyone -> base (the checks, which need nothing).
# A room's source file keeps its own header in its own room, so that no
# room declares what another defines. Only platform/sdl_* includes SDL and
# only platform/web_* emscripten.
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
    figures) echo "base geometry" ;;
    gfx) echo "base" ;;
    io) echo "base gfx" ;;
    platform) echo "base" ;;
    render) echo "base geometry figures platform gfx" ;;
    app) echo "base geometry figures render platform gfx io" ;;
    *) return 1 ;;
  esac
}

checked=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  room=${rel%%/*}
  # The entry points (main.cpp, web_main.cpp) stand above every room.
  [ "$room" = "$rel" ] && continue
  if ! allowed=$(allowed_for "$room"); then
    fail "$rel is in a room the arrows do not know: $room"
    continue
  fi
  checked=$((checked + 1))
  base=$(basename "$rel")
  stem=${base%.*}
  while IFS= read -r included; do
    target=${included%%/*}
    [ "$target" = "$included" ] && continue # a header beside it, by bare name
    if [ "$target" != "$room" ] && [[ " $allowed " != *" $target "* ]]; then
      fail "$rel includes $included: $room may include only its own room and: ${allowed:-nothing}"
    fi
    # A source file's own header lives in its own room.
    if [ "${base##*.}" = cpp ] && [ "$(basename "$included")" = "$stem.h" ] && [ "$target" != "$room" ]; then
      fail "$rel defines what $included declares: the header belongs in $room/"
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  if grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SDL' "$file" && [[ $rel != platform/sdl_* ]]; then
    fail "$rel includes SDL: only platform/sdl_* may"
  fi
  if grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*<emscripten' "$file" && [[ $rel != platform/web_* ]]; then
    fail "$rel includes emscripten: only platform/web_* may"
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
