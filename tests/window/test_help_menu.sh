#!/usr/bin/env bash
# The help panel as a menu in the real window: a mouse click on a switch's row flips it as its key does (its line
# printed), Escape with the panel open closes it and the program goes on, a click outside the panel closes it, and
# Escape with nothing open ends the program.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_help_menu.sh path/to/vorlane}
need_display
start_vorlane env LC_ALL=C "$vorlane"
trap 'kill "$vorlane_pid" 2>/dev/null' EXIT
find_window
wait_for_output '^-{55}$'
wait_until_asleep
calm_view=$(view_sample)

first_on_word() { # prints "x y" of the first row where the panel shows a switch "on", in its light green
  PYTHONPATH="$window_lib_folder" python3 - "$window_id" <<'PY' || fail "cannot read the window's pixels"
import sys
from x11_pixels import open_display, rectangle, rgb
rows = rectangle(open_display(), int(sys.argv[1]), 0, 0, 500, 500)
for y, row in enumerate(rows):
    for x, pixel in enumerate(row):
        r, g, b = rgb(pixel)
        if abs(r - 140) < 20 and abs(g - 230) < 20 and abs(b - 140) < 20:
            print(x + 3, y + 4)
            sys.exit(0)
sys.exit(2)
PY
}

press F1
wait_for_new_view "$calm_view"
read -r x y < <(first_on_word) || fail "no switch shown on in the help panel"
xdotool mousemove --window "$window_id" "$x" "$y" click 1 || fail "cannot click"
wait_for_output '^Ombre active \? : 0$'

# Escape closes the panel; the program goes on (g still answers).
press Escape
sleep 0.5
kill -0 "$vorlane_pid" 2>/dev/null || fail "Escape with the help panel open ended the program"
press g
wait_for_output '^Ombre active \? : 1$'
wait_for_view "$calm_view" "Escape did not close the help panel"

# A click outside the panel closes it.
press F1
wait_for_new_view "$calm_view"
xdotool mousemove --window "$window_id" 5 495 click 1 || fail "cannot click"
wait_for_view "$calm_view" "a click outside the help panel did not close it"

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
echo "help menu: a click on a row acts as its key, Escape and a click outside close the panel, Escape then quits"
