#!/usr/bin/env bash
# The tools' arguments: each bad one is named in a clear message with status 2, every number at its limit is taken,
# one past it or with one more digit is refused, the limits are in -h, and output that could not be written (a full
# disk, an image in a missing folder) gives status 1.
set -u
. "$(dirname "$0")/tools_lib.sh"
render_frames=${1:?usage: test_tool_arguments.sh render_frames bench}
bench=${2:?usage: test_tool_arguments.sh render_frames bench}

expect() { # $1: the status expected; $2: text its standard error must hold (empty: any); then the command
  local want=$1 text=$2
  shift 2
  run_tool "$@"
  [ "$status" -eq "$want" ] || fail "$*: status $status instead of $want: $err"
  [ -z "$text" ] || grep -qF -- "$text" <<<"$err" || fail "$*: the message does not hold \"$text\": $err"
}

# A folder without textures/: a tool that took its arguments stops there with status 1, before any work.
bare="$scratch/bare"
mkdir -p "$bare"
no_textures="no textures/ folder here"

repeat_range="the repeat count N of NAME*N must be a whole number from 1 to 1000000"
for value in 0 1000001 10000000 999999999 -3 3x ''; do
  expect 2 "step 'Up*$value': $repeat_range" "$render_frames" "Up*$value"
done
expect 1 "$no_textures" "$render_frames" -C "$bare" 'Up*1000000' 'idle*1'
size_range="out of range: each side must be from 32 to 8192 pixels"
for value in 31x600 600x31 8193x600 600x8193 81920x600 600x81920; do
  expect 2 "size '$value' $size_range" "$render_frames" -s "$value" Up
done
expect 2 "invalid size '800x': expected WIDTHxHEIGHT" "$render_frames" -s 800x Up
expect 1 "$no_textures" "$render_frames" -C "$bare" -s 8192x8192 Up
expect 0 "" "$render_frames" -s 32x32 Up -o "$scratch/small.png"
small=$(python3 -c 'import struct, sys; print("%dx%d" % struct.unpack(">II", open(sys.argv[1], "rb").read(24)[16:24]))' \
  "$scratch/small.png")
[ "$small" = 32x32 ] || fail "render_frames -s 32x32 wrote a $small image"
expect 2 "unknown step 'Upp*3'" "$render_frames" 'Upp*3'
expect 2 "unknown step 'Escape'" "$render_frames" Escape
expect 2 "shot= needs a file name" "$render_frames" shot=
expect 2 "option -C needs a value" "$render_frames" Up -C
expect 2 "option -o needs a value" "$render_frames" -o
expect 2 "unknown option -x" "$render_frames" -x
expect 2 "Usage: render_frames" "$render_frames"
expect 0 "" "$render_frames" -h
grep -qF "N from 1 to 1000000" <<<"$out" || fail "render_frames -h does not give the repeat limit: $out"
grep -qF "each side from 32 to 8192" <<<"$out" || fail "render_frames -h does not give the size limits: $out"

frames_range="-n needs a whole number of frames from 1 to 100000"
for value in 0 100001 1000000 1e9 3abc -5 99999999999999999999 ' 3' '+3' ''; do
  expect 2 "$frames_range, not '$value'" "$bench" -n "$value"
done
for value in 1 100000; do
  expect 1 "$no_textures" "$bench" -C "$bare" -n "$value"
done
expect 2 "option -n needs a value" "$bench" -n
expect 2 "option -C needs a value" "$bench" -v -C
expect 2 "unknown argument -x" "$bench" -x
expect 0 "" "$bench" -h
grep -qF "from 1 to 100000 " <<<"$out" || fail "bench -h does not give the limit of -n: $out"

# Output that could not be written: standard output or an image on a full disk, an image in a missing folder.
full_disk=1 expect 1 "cannot write standard output" "$render_frames" Up
full_disk=1 expect 1 "cannot write standard output" "$render_frames" -h
full_disk=1 expect 1 "cannot write standard output" "$bench" -n 1
full_disk=1 expect 1 "cannot write standard output" "$bench" -h
expect 1 "cannot write the image $scratch/absent/image.png" "$render_frames" "shot=$scratch/absent/image.png"
full_disk=1 expect 1 "cannot write the image $scratch/full.png" "$render_frames" Up -o "$scratch/full.png"

# The same runs with somewhere to write succeed.
expect 0 "" "$render_frames" 'Up*2' "shot=$scratch/image.png"
[ -s "$scratch/image.png" ] || fail "render_frames wrote no image"
expect 0 "" "$bench" -n 1
grep -q '^Targets' <<<"$out" || fail "bench -n 1 printed no results: $out"
echo "tools: strict arguments, every limit taken and the next refused, limits in -h, unwritable output gives status 1"
