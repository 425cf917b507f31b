#!/usr/bin/env bash
# The mouse: a left-button drag turns the view, the wheel walks it like Up and Down, into the temple with Up's line.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_mouse.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'

collision_line='^Collision !!! : hauteur de la camera : 0$'

drag() { # left button down at x = $1, moved to x = $2, released (y = 250)
  xdotool mousemove --window "$window_id" "$1" 250 mousedown 1 mousemove --window "$window_id" "$2" 250 \
    sleep 0.2 mouseup 1 || fail "cannot drag the mouse"
}

wheel() { # $1 notches of the wheel over the window: button 4 away from the user, 5 towards
  xdotool mousemove --window "$window_id" 250 250 click --repeat "$1" --delay 50 "$2" || fail "cannot turn the wheel"
}

# Moving the pointer with no button down changes nothing.
start=$(view_sample)
xdotool mousemove --window "$window_id" 100 250 mousemove --window "$window_id" 400 250
barrier
wait_for_view "$start" "the picture changed with no button down"

drag 150 300
wait_for_new_view "$start" 30
turned=$(view_sample)

# The same travel back turns the view back to where it was.
drag 300 150
barrier
wait_for_view "$start" "dragging as far the other way does not bring back the starting view"

wheel 2 4
barrier
wait_for_new_view "$start" 30
grep -q '^Collision !!!' "$vorlane_out" && fail "the wheel hit an obstacle too early"

# Rolled on towards the temple the wheel is refused, with the line Up prints there.
wheel 20 4
wait_for_output "$collision_line" 30
[ "$(grep -vc "$collision_line" <(grep '^Collision !!!' "$vorlane_out"))" -eq 0 ] ||
  fail "unexpected collision lines: $(grep '^Collision !!!' "$vorlane_out")"

# Back towards the viewer, away from the temple: no new line.
barrier
before=$(grep -c '^Collision !!!' "$vorlane_out")
wheel 5 5
barrier
[ "$(grep -c '^Collision !!!' "$vorlane_out")" -eq "$before" ] || fail "rolling the wheel back hit an obstacle"

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
echo "mouse: a drag turns the view, the wheel walks forwards and back as the arrows do"
