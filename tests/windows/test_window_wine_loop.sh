#!/usr/bin/env bash
# The Win32 window's event loop under Wine, as on Linux: asleep while nothing moves, a drag turns the view and the
# wheel walks it, F11 fills the screen and gives the window back, the tour keeps its pace and stands still while the
# window is minimised.
# Usage: SHOW_WINDOW=COMMAND test_window_wine_loop.sh PROGRAM (commands that start the minimising helper and the
# program under Wine)
set -u
. "$(dirname "$0")/../window/window_lib.sh"
vorlane=${1:?usage: SHOW_WINDOW=COMMAND test_window_wine_loop.sh PROGRAM}
show_window=${SHOW_WINDOW:?SHOW_WINDOW must name the command that minimises and restores the window}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'

wait_until_still # fails when the loop never rests
start=$(view_sample)

# 150 pixels of drag to the right are 30 degrees, five Left presses undo them.
xdotool mousemove --window "$window_id" 150 250 mousedown 1 mousemove --window "$window_id" 300 250 sleep 0.2 mouseup 1 ||
  fail "cannot drag the mouse"
wait_for_new_view "$start" 30
press Left Left Left Left Left
wait_for_view "$start" "five Left presses do not undo a drag of 150 pixels to the right"

# From the start pose twelve steps forward reach the temple's edge and the thirteenth is refused, by the wheel as by Up.
wheel() { # $1 notches away from the user
  xdotool mousemove --window "$window_id" 250 250 click --repeat "$1" --delay 50 4 || fail "cannot turn the wheel"
}
wheel 12
barrier
grep -q '^Collision !!!' "$vorlane_out" && fail "the wheel was refused before the temple"
wheel 1
wait_for_output '^Collision !!! : hauteur de la camera : 0$' 30
press Return

window_geometry() { # WIDTHxHEIGHT+X+Y of the drawing area
  eval "$(xdotool getwindowgeometry --shell "$window_id")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
wait_for_geometry() { # waits at most 30 s until the drawing area is $1
  local deadline=$((SECONDS + 30))
  until [ "$(window_geometry)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "the drawing area is $(window_geometry) instead of $1"
    sleep 0.1
  done
}
press F11
wait_for_geometry "$(xdotool getdisplaygeometry | tr ' ' x)+0+0"
press F11
wait_for_geometry "500x500+100+100"

time_tour_pass

# Minimised for longer than a whole pass, the tour must not reach its next preset, nor use the processor.
tab=$'\t'
"$show_window" minimise || fail "cannot minimise the window"
wait_until_still
sleep 15
grep -q "Changement d'animation : 2" "$vorlane_out" && fail "the tour went on while the window was minimised"
"$show_window" restore || fail "cannot restore the window"
wait_for_output "^${tab}Changement d'animation : 2$" 30

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended with status $exit_status"
echo "Win32 event loop under Wine: idle sleep, drag, wheel, F11, a tour pass in $pass_seconds s, the minimised tour"
