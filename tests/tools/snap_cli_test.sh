#!/usr/bin/env bash
# The command line of vexlor-snap: help, refusals of bad arguments (status 2,
# a message, no file written), files it cannot write (status 1), and real
# pictures of the right size that show the figure.
#   usage: snap_cli_test.sh VEXLOR_SNAP VEXLOR_IMAGE_PROBE
set -u
snap=$1
probe=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/../support/test_lib.sh"

# stats FILE / diff A B: set width height lit corners_lit centre_lit, or
# differ, from the picture probe (all 0 when it cannot read the files).
stats() {
  width=0 height=0 lit=0 corners_lit=0 centre_lit=0
  local facts; facts=$("$probe" stats "$1") && eval "$facts"
}
diff_pictures() {
  differ=0
  local facts; facts=$("$probe" diff "$1" "$2") && eval "$facts"
}

# expect STATUS STDERR_FRAGMENT ARG...: runs the tool, checks its status and
# that stderr holds the fragment.
expect() {
  local want=$1 fragment=$2; shift 2
  "$snap" "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "vexlor-snap $*: status $got, expected $want"
  grep -qF -- "$fragment" "$tmp/err" || fail "vexlor-snap $*: stderr lacks '$fragment': $(cat "$tmp/err")"
}

# Help.
"$snap" --help >"$tmp/out" 2>&1 || fail "--help: status $?"
grep -q "^Usage: vexlor-snap" "$tmp/out" || fail "--help prints no usage"
for word in key: move: frames: figure: snap: icon: --size --frames --list-figures --describe --version "Exit status"; do
  grep -qF -- "$word" "$tmp/out" || fail "--help does not explain $word"
done

# The list of figures: first twelve lines KEY<tab>FILE-NAME<tab>NAME in slot
# order, keys 1 to 9, 0, E, R, each naming a picture of the README's gallery;
# then the uniform family, each line starting with "-".
gallery=$(cd "$(dirname "$0")/../../docs/gallery" && pwd)
"$snap" --list-figures >"$tmp/all" 2>"$tmp/err" || fail "--list-figures: status $?: $(cat "$tmp/err")"
head -n 12 "$tmp/all" >"$tmp/list"
[ "$(grep -vc '^-' "$tmp/all")" -eq 12 ] || fail "--list-figures has other lines than the twelve's without '-' first"
[ "$(wc -l <"$tmp/list")" -eq 12 ] || fail "--list-figures printed $(wc -l <"$tmp/list") lines, expected 12"
keys=$(cut -f1 "$tmp/list" | tr -d '\n')
[ "$keys" = "1234567890ER" ] || fail "--list-figures gives the keys '$keys', expected 1234567890ER"
while IFS=$'\t' read -r key file name extra; do
  [ -n "$name" ] && [ -z "$extra" ] || fail "--list-figures line '$key $file $name $extra' is not KEY, FILE-NAME, NAME"
  [ -e "$gallery/$key-$file.png" ] || fail "--list-figures names $key-$file, which the gallery lacks"
done <"$tmp/list"
grep -qxF "$(printf '3\tcompound\ttesseract and 16-cell compound')" "$tmp/list" || fail "--list-figures lacks the compound's line"
if [ -w /dev/full ]; then
  "$snap" --list-figures >/dev/full 2>"$tmp/err"
  status=$?
  [ "$status" -eq 1 ] || fail "--list-figures into a full device: status $status, expected 1"
  grep -qxF "vexlor-snap: cannot write to standard output: No space left on device" "$tmp/err" || fail "--list-figures into a full device: stderr '$(cat "$tmp/err")'"
fi

# Bad arguments: status 2, a message naming the fault, nothing written.
out="$tmp/bad.png"
expect 2 "nothing to write"          
expect 2 "nothing to write"          key:5 frames:3
expect 2 "unknown option '--bogus'"  --bogus snap:"$out"
expect 2 "--size"                    --size 0x10 snap:"$out"
expect 2 "--size"                    --size 640 snap:"$out"
expect 2 "--size"                    --size 9000x10 snap:"$out"
expect 2 "--size"                    --size
expect 2 "--frames"                  --frames -1 snap:"$out"
expect 2 "--frames"                  --frames=lots snap:"$out"
expect 2 "unknown key '%'"           key:% snap:"$out"
expect 2 "unknown key 'Pause'"       key:Pause snap:"$out"
expect 2 "unknown key '256'"         key:256 snap:"$out"
expect 2 "repeat count"              key:Up*0 snap:"$out"
expect 2 "position"                  move:1 snap:"$out"
expect 2 "position"                  move:1,y snap:"$out"
expect 2 "unknown held button 'middle'" move:1,2:middle snap:"$out"
expect 2 "number of frames"          frames:x snap:"$out"
expect 2 "needs a file name"         snap:
expect 2 "unknown step 'jump:'"      jump:3 snap:"$out"
expect 2 "not a step"                picture.png
expect 2 "has closed"                key:Escape snap:"$out"
expect 2 "has closed"                key:Escape icon:32:"$out"
expect 2 "an icon needs a size"      icon:8:"$out"
expect 2 "an icon needs a size"      icon:2048:"$out"
expect 2 "an icon needs a size"      icon:32:
expect 2 "an icon needs a size"      icon:"$out"
[ -e "$out" ] && fail "a refused command wrote $out"

# Files it cannot write: status 1 and the reason.
expect 1 "cannot write $tmp/no/such/dir/a.png" snap:"$tmp/no/such/dir/a.png"
mkdir "$tmp/adir"
expect 1 "cannot write $tmp/adir"    snap:"$tmp/adir"
# The first picture is written before the failing second one.
expect 1 "cannot write"              snap:"$tmp/first.png" snap:"$tmp/no/second.png"
[ -s "$tmp/first.png" ] || fail "the snap before the failing one was not written"

# Nothing lost: a write that fails leaves what was there, says the system's
# reason, and removes nothing it did not make.
"$snap" --size 64x48 snap:"$tmp/old.png" || fail "old picture: status $?"
cp "$tmp/old.png" "$tmp/old.copy"
ln -s /dev/full "$tmp/full.png"
expect 1 "cannot write $tmp/full.png: No space left on device" --size 64x48 snap:"$tmp/full.png"
[ -L "$tmp/full.png" ] || fail "the link to /dev/full was removed"
[ -c /dev/full ] || fail "/dev/full is gone"
# A file-size limit in a child shell: the rewrite fails part way.
(ulimit -f 1; exec "$snap" --size 320x200 move:170,110 frames:10 snap:"$tmp/old.png") >"$tmp/out" 2>"$tmp/err"
got=$?
[ "$got" -eq 1 ] || fail "a write past the file-size limit: status $got, expected 1"
grep -qxF "vexlor-snap: cannot write $tmp/old.png: File too large" "$tmp/err" || fail "file-size limit: $(cat "$tmp/err")"
cmp -s "$tmp/old.png" "$tmp/old.copy" || fail "a failed rewrite harmed the old picture"
# A full file system, a small tmpfs of its own where the system allows one.
if unshare -rm true 2>/dev/null; then
  mkdir "$tmp/small"
  unshare -rm sh -c 'mount -t tmpfs -o size=32k none "$1" && cp "$2" "$1/old.png" &&
    "$3" --size 1024x768 key:5 move:600,300 frames:10 snap:"$1/old.png" 2>"$4"; echo $? >"$5";
    cmp -s "$1/old.png" "$2" && echo same >>"$5"; ls -A "$1" >>"$5"' \
    sh "$tmp/small" "$tmp/old.copy" "$snap" "$tmp/err" "$tmp/out"
  [ "$(cat "$tmp/out")" = "$(printf '1\nsame\nold.png')" ] || fail "full tmpfs: $(cat "$tmp/out")"
  grep -qxF "vexlor-snap: cannot write $tmp/small/old.png: No space left on device" "$tmp/err" ||
    fail "full tmpfs: $(cat "$tmp/err")"
fi
# A run stopped part way, by a signal it can catch or by SIGKILL, leaves the
# old picture or the whole new one, and a caught one nothing else.
for sig in TERM INT KILL; do
  for delay in 0.05 0.2 0.5; do
    "$snap" --size 2048x2048 move:1200,900 frames:30 snap:"$tmp/old.png" 2>/dev/null &
    pid=$!
    sleep "$delay"; kill -s "$sig" "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    if ! cmp -s "$tmp/old.png" "$tmp/old.copy"; then
      stats "$tmp/old.png"
      [ "$width" -eq 2048 ] || fail "SIG$sig after ${delay}s left a broken $tmp/old.png"
      cp "$tmp/old.copy" "$tmp/old.png"
    fi
    leftover=$(ls -A "$tmp" | grep '^\.old\.png\.' || true)
    [ -z "$leftover" ] || [ "$sig" = KILL ] || fail "SIG$sig after ${delay}s left $leftover"
    rm -f "$tmp"/.old.png.*
  done
done
# The hidden file a killed run leaves (.NAME.PID-SERIAL.tmp) goes with the
# next run that writes into the folder, once its process is gone; the
# hidden file of a process that still runs (this shell) stays.
sh -c 'exit 0' &
gone=$!
wait "$gone"
: >"$tmp/.old.png.$gone-0000002a.tmp"
: >"$tmp/.old.png.$$-0000002a.tmp"
"$snap" --size 64x48 snap:"$tmp/next.png" 2>"$tmp/err" || fail "a run beside hidden files: $(cat "$tmp/err")"
[ ! -e "$tmp/.old.png.$gone-0000002a.tmp" ] || fail "the next run left a killed run's hidden file"
[ -e "$tmp/.old.png.$$-0000002a.tmp" ] || fail "the next run removed the hidden file of a process that runs"
rm -f "$tmp"/.old.png.* "$tmp/next.png"
# - is standard output, a pipe works as a stream, a terminal is refused.
"$snap" --size 64x48 snap:- | cat >"$tmp/stdout.png"
stats "$tmp/stdout.png"
[ "$width" -eq 64 ] || fail "snap:- through a pipe gave no picture"
if command -v script >/dev/null; then
  script -qec "$snap --size 64x48 snap:-" /dev/null >"$tmp/out" 2>&1
  grep -qF "standard output is a terminal" "$tmp/out" || fail "snap:- on a terminal: $(cat "$tmp/out")"
fi

# Every failure is one line and status 1, running out of memory included
# (address-space limits do not work with AddressSanitizer's shadow memory).
if ! grep -q __asan_init "$snap"; then
  for limit in 60000 300000; do
    (ulimit -v "$limit"; exec "$snap" --size 8192x8192 snap:"$tmp/huge.png") >"$tmp/out" 2>"$tmp/err"
    got=$?
    [ "$got" -eq 1 ] || fail "out of memory (ulimit -v $limit): status $got, expected 1"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q "^vexlor-snap: .*out of memory" "$tmp/err" ||
      fail "out of memory (ulimit -v $limit): $(cat "$tmp/err")"
  done
  [ -e "$tmp/huge.png" ] && fail "a run out of memory left $tmp/huge.png"
fi

# Progress: a long run on a terminal says where it is, unless --quiet; off
# a terminal it says nothing. Each run is stopped after 3 s. The figure
# turns, so that every frame is drawn (a still one is drawn only once).
if command -v script >/dev/null; then
  long="--size 64x48 move:60,10 frames:1000000 snap:$tmp/long.png"
  script -qec "timeout 3 $snap $long" /dev/null >"$tmp/out" 2>&1
  grep -qaE "vexlor-snap: frame [0-9]+ of 1000001, 0 of 1 pictures written" "$tmp/out" ||
    fail "a long run on a terminal showed no progress: $(head -c 300 "$tmp/out")"
  script -qec "timeout 3 $snap --quiet $long" /dev/null >"$tmp/out" 2>&1
  [ -s "$tmp/out" ] && fail "--quiet still showed: $(head -c 300 "$tmp/out")"
  timeout 3 "$snap" $long 2>"$tmp/err"
  [ -s "$tmp/err" ] && fail "progress went to a stderr that is no terminal: $(head -c 300 "$tmp/err")"
fi

# Real pictures: the right size, black corners, the figure lit near the
# centre; another figure gives another picture; a run is repeatable.
"$snap" --size 320x200 snap:"$tmp/still.png" move:170,110 frames:20 snap:"$tmp/turned.png" \
  key:5 snap:"$tmp/600.png" key:Escape 2>"$tmp/err" || fail "real snap: status $?: $(cat "$tmp/err")"
for f in still turned 600; do
  stats "$tmp/$f.png" || { fail "$f.png is not a readable PNG"; continue; }
  [ "$width" -eq 320 ] && [ "$height" -eq 200 ] || fail "$f.png is ${width}x$height, expected 320x200"
  [ "$lit" -gt 500 ] || fail "$f.png has $lit lit pixels"
  [ "$centre_lit" -gt 0 ] || fail "$f.png has nothing lit near the centre"
done
stats "$tmp/still.png"
[ "$corners_lit" -eq 0 ] || fail "the still 16-cell lights the corners ($corners_lit pixels)"
diff_pictures "$tmp/still.png" "$tmp/turned.png"
[ "$differ" -gt 0 ] || fail "moving the pointer did not turn the figure"
diff_pictures "$tmp/turned.png" "$tmp/600.png"
[ "$differ" -gt 1000 ] || fail "key 5 did not change the figure ($differ pixels differ)"

# An icon: the size asked for, the figure in the middle.
"$snap" --size 320x200 icon:48:"$tmp/icon.png" 2>"$tmp/err" || fail "icon: status $?: $(cat "$tmp/err")"
stats "$tmp/icon.png"
[ "$width" -eq 48 ] && [ "$height" -eq 48 ] || fail "icon.png is ${width}x$height, expected 48x48"
[ "$centre_lit" -gt 0 ] || fail "icon.png has nothing lit in the middle"

# The version: the program's name and one number.
version=$("$snap" --version) || fail "--version: status $?"
[[ "$version" =~ ^vexlor-snap\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"

"$snap" --size 320x200 --frames 0 move:170,110 frames:21 snap:"$tmp/again.png" || fail "repeat run: status $?"
diff_pictures "$tmp/turned.png" "$tmp/again.png" && [ "$differ" -eq 0 ] || fail "the same script gave another picture ($differ pixels differ)"

if [ "$failures" -eq 0 ]; then echo "snap_cli: all checks passed"; else echo "snap_cli: $failures failed"; exit 1; fi
