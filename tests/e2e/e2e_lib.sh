# What the end-to-end scripts share, sourced after scripts/xvfb_session.sh.

. "$(dirname "${BASH_SOURCE[0]}")/../support/test_lib.sh"

# require_tools TOOL...: every tool is on the PATH, or the test fails saying
# which is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || die "$tool is missing; ./test.sh installs it"
  done
}

# start_session: a folder of the script's own in $tmp and, whenever the
# script ends, its viewer ($viewer_pid) and other program ($bare_pid)
# stopped, the virtual screen stopped and the folder removed. Scripts with
# more to undo keep a cleanup of their own.
viewer_pid=""
bare_pid=""
start_session() {
  tmp=$(mktemp -d)
  trap end_session EXIT
}
end_session() {
  stop_process "$viewer_pid"
  stop_process "$bare_pid"
  xvfb_stop
  rm -rf "$tmp"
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
