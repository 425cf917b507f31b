#!/usr/bin/env bash
# The command line of the real binary: --help and --version answer on standard output with status 0 (1 and a message
# when standard output cannot be written); a refused form gives one line saying what is wrong and a pointer to --help
# on standard error, status 2, and opens no window. An accepted form goes on to open the window: with DISPLAY unset
# on purpose, that ends with status 1 and the no-display message, which tells accepted from refused without a display.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_command_line.sh path/to/vorlane}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY
export LC_ALL=C
try_help="Try 'vorlane --help' for more information."

run() { # runs vorlane with the given options; sets status, out, err
  timeout 60 env -u DISPLAY "$vorlane" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

answer_of() { # runs the option $1, which must answer on standard output only with status 0; then each other form
               # given must answer the same; sets out to the answer
  local first=$1 form answer
  run "$first"
  [ "$status" -eq 0 ] && [ -n "$out" ] && [ -z "$err" ] || fail "$first: status $status, standard error '$err'"
  answer=$out
  for form in "${@:2}"; do
    run "$form"
    [ "$status" -eq 0 ] && [ "$out" = "$answer" ] && [ -z "$err" ] || fail "$form does not answer as $first does"
  done
  out=$answer
}

answer_of --help -h --h --hel
[ "$(head -n 1 <<<"$out")" = "Usage: vorlane [OPTION]..." ] || fail "--help: no usage on standard output: $out"

answer_of --version -V --v --vers
[ "$(head -n 1 <<<"$out")" = "Vorlane v1.0" ] || fail "--version starts with '$(head -n 1 <<<"$out")'"
grep -qxE "Copyright \(c\) [0-9]{4} The Vorlane authors" <<<"$out" || fail "--version has no copyright line with its year: $out"
grep -q "MIT" <<<"$out" || fail "--version names no licence: $out"

# Standard output that cannot take the text: a full device, or closed.
for form in --help -V; do
  timeout 60 env -u DISPLAY "$vorlane" "$form" >/dev/full 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$form >/dev/full: status $status instead of 1"
  [ "$(cat "$work/err")" = "vorlane: cannot write to standard output: No space left on device" ] ||
    fail "$form >/dev/full: standard error holds '$(cat "$work/err")'"
  timeout 60 env -u DISPLAY "$vorlane" "$form" >&- 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] && grep -q "^vorlane: cannot write to standard output: " "$work/err" ||
    fail "$form with standard output closed: status $status, '$(cat "$work/err")'"
done

# Refused forms: status 2, nothing on standard output, exactly the line given and the pointer to --help.
while IFS='|' read -r options reason; do
  # shellcheck disable=SC2086 # the options are split on purpose
  run $options
  [ "$status" -eq 2 ] || fail "'$options': status $status instead of 2 ($err)"
  [ -z "$out" ] || fail "'$options': standard output not empty: $out"
  [ "$err" = "vorlane: $reason"$'\n'"$try_help" ] || fail "'$options': standard error holds '$err', expected 'vorlane: $reason'"
done <<'CASES'
--bogus|unrecognized option '--bogus'
-x|invalid option -- 'x'
--s|option '--s' is ambiguous; possibilities: --size, --screenshot-dir
--t 3|option '--t' is ambiguous; possibilities: --textures, --tour-speed
extra|extra operand 'extra'
-- --fullscreen|extra operand '--fullscreen'
--size|option '--size' requires an argument
--screenshot-dir|option '--screenshot-dir' requires an argument
--textures=|option '--textures' requires a folder name
--screenshot-dir=|option '--screenshot-dir' requires a folder name
--fullscreen=yes|option '--fullscreen' doesn't allow an argument
--help=1|option '--help' doesn't allow an argument
--version --nope|unrecognized option '--nope'
--size 800|invalid size '800': expected WIDTHxHEIGHT, for example 800x600
--size=800x600x1|invalid size '800x600x1': expected WIDTHxHEIGHT, for example 800x600
--size 31x600|size '31x600' out of range: each side must be from 32 to 8192 pixels
--size 8193x600|size '8193x600' out of range: each side must be from 32 to 8192 pixels
--size 81920x600|size '81920x600' out of range: each side must be from 32 to 8192 pixels
--size 600x8193|size '600x8193' out of range: each side must be from 32 to 8192 pixels
--size 600x81920|size '600x81920' out of range: each side must be from 32 to 8192 pixels
--tour-speed -3|invalid tour speed '-3': expected a number of steps per second, for example 8 or 2.5
--tour-speed 1e-300|invalid tour speed '1e-300': expected a number of steps per second, for example 8 or 2.5
--tour-speed nan|invalid tour speed 'nan': expected a number of steps per second, for example 8 or 2.5
--tour-speed inf|invalid tour speed 'inf': expected a number of steps per second, for example 8 or 2.5
--tour-speed 0.09|tour speed '0.09' out of range: 0, or from 0.1 to 1000 steps per second
--tour-speed 0.01|tour speed '0.01' out of range: 0, or from 0.1 to 1000 steps per second
--tour-speed 1000.1|tour speed '1000.1' out of range: 0, or from 0.1 to 1000 steps per second
--tour-speed 10000|tour speed '10000' out of range: 0, or from 0.1 to 1000 steps per second
--render-scale 0.24|render scale '0.24' out of range: from 0.25 to 1
--render-scale 0.249|render scale '0.249' out of range: from 0.25 to 1
--render-scale 1.01|render scale '1.01' out of range: from 0.25 to 1
--render-scale 10|render scale '10' out of range: from 0.25 to 1
--render-scale 5e-1|invalid render scale '5e-1': expected a decimal number, for example 0.5
CASES

tiny="0.$(printf '0%.0s' $(seq 400))1"
run --tour-speed "$tiny"
[ "$status" -eq 2 ] && [ "$err" = "vorlane: tour speed '$tiny' out of range: 0, or from 0.1 to 1000 steps per second"$'\n'"$try_help" ] ||
  fail "--tour-speed 0.(400 zeros)1: status $status, '$err'"

# Accepted forms, every limit included: they get as far as the window, which has no display here.
while read -r options; do
  # shellcheck disable=SC2086 # the options are split on purpose
  run $options
  [ "$status" -eq 1 ] && [ -z "$out" ] && grep -q "^vorlane: no graphical display is reachable: " "$work/err" ||
    fail "'$options' was not accepted: status $status, '$err'"
done <<'CASES'
--
--size 32x32
--size 8192x8192
--tour-speed 0
--tour-speed 0.1
--tour-speed 1000
--render-scale 0.25
--render-scale 1
--fu --no --tou=2.5 --te=textures --sc=shots --
CASES

echo "command line: --help, --version, unwritable output, refused forms with status 2, limits accepted"
