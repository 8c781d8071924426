# What the end-to-end scripts share, sourced after scripts/xvfb_session.sh;
# each script keeps its own cleanup, since each has its own processes.

die() { echo "FAIL: $*"; exit 1; }

# require_tools TOOL...: every tool is on the PATH, or the test fails saying
# which is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || die "$tool is missing; ./test.sh installs it"
  done
}

shot_count=0
# shoot: a screenshot of the whole screen, read by $probe from $tmp; sets
# $shot (its file) and the facts the probe gives: width height lit
# corners_lit centre_lit.
shoot() {
  shot_count=$((shot_count + 1))
  shot="$tmp/shot$shot_count.xwd"
  xwd -root -silent >"$shot" || return 1
  local facts; facts=$("$probe" stats "$shot") || return 1
  eval "$facts"
}
