#!/usr/bin/env bash
# While the window is hidden the tour stands still and nothing is drawn; shown again, it goes on where it stopped.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_tour_hidden.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'

tab=$'\t'
press space
wait_for_output "^${tab}Changement d'animation : 0$" 30

# Hidden for longer than a whole pass (about 11 s), the tour must not reach its next preset.
xdotool windowunmap --sync "$window_id" || fail "cannot hide the window"
wait_until_still # the frame under way when the window went is not idle time
woken=$(wake_ups)
sleep 15
woken=$(($(wake_ups) - woken))
grep -q "Changement d'animation : 1" "$vorlane_out" && fail "the tour went on while the window was hidden"
[ "$woken" -lt 50 ] || fail "the loop woke $woken times in 15 s with the window hidden"
echo "window hidden: $woken wake-ups in 15 s"

xdotool windowmap --sync "$window_id" || fail "cannot show the window"
wait_for_output "^${tab}Changement d'animation : 1$" 30

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
echo "hidden tour: it stands still while the window is hidden and goes on afterwards"
