#!/usr/bin/env bash
# F12 acts once per press, whatever the frame rate: 50 presses 20 ms apart make 50 files, 10 presses 2 ms apart
# (within a frame or two) make 10 more, all under distinct names; a held F12 (key repeat) makes one. (Presses of one
# key stamped with the same millisecond are one press to GLFW, which drops the copies an input method may send: no
# keyboard types that fast, and so no test does either.)
set -u
. "$(dirname "$0")/window_lib.sh"
. "$(dirname "$0")/screenshot_lib.sh"
vorlane=${1:?usage: test_screenshot_burst.sh path/to/vorlane}
need_display
shots=$(mktemp -d)
start_vorlane "$vorlane" --screenshot-dir "$shots"
trap 'kill "$vorlane_pid" 2>/dev/null; rm -rf "$shots" "$work"' EXIT
find_window
wait_for_output '^-{55}$'

expect_files() { # waits for $1 saved lines in all; once every key sent has been handled there must be exactly as
                 # many, each naming its own PNG file, and nothing else in the folder
  wait_for_count saved_lines "$1" "saved lines"
  barrier
  [ "$(saved_lines)" -eq "$1" ] || fail "$(saved_lines) screenshots instead of $1"
  [ "$(saved_paths | sort -u | wc -l)" -eq "$1" ] || fail "names given twice: $(saved_paths | sort | uniq -d)"
  [ "$(entries "$shots" | wc -l)" -eq "$1" ] || fail "$(entries "$shots" | wc -l) files in the folder instead of $1"
  # shellcheck disable=SC2046 # the paths hold no blanks
  [ "$(png_sizes $(saved_paths) | sort -u)" = 500x500 ] || fail "not all 500x500 PNGs: $(png_sizes $(saved_paths) | sort | uniq -c)"
}

xdotool windowfocus --sync "$window_id" || fail "cannot focus the window"
xdotool key --delay 20 $(printf 'F12 %.0s' $(seq 50)) || fail "xdotool failed"
expect_files 50

xdotool key --delay 2 $(printf 'F12 %.0s' $(seq 10)) || fail "xdotool failed"
expect_files 60

xdotool keydown F12
sleep 1.5
xdotool keyup F12
expect_files 61

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
echo "F12: 50 presses 20 ms apart, 10 at once and one held gave 61 files under 61 names"
