#!/usr/bin/env bash
# A window left alone sleeps until an event: it wakes neither by itself nor to spin, keys still repaint at once,
# and the tour, once started, runs by itself until it is stopped. The overlay's hint and notices end with one timed
# wake-up each; once they are gone, nothing wakes the loop.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_window_idle.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'
wait_until_asleep # the first frame, the start-up and the F1 hint are not idle time
wait_until_still

# A loop that woke on a timer would be scheduled hundreds of times here; an event wait, hardly ever.
check_asleep() { # $1: what the window is doing
  local seconds=10 hertz before after woken used
  hertz=$(getconf CLK_TCK)
  before=$(cpu_ticks)
  woken=$(wake_ups)
  sleep "$seconds"
  after=$(cpu_ticks)
  woken=$(($(wake_ups) - woken))
  used=$((after - before))
  echo "$1 : $used ticks de CPU sur $((hertz * seconds)), $woken reveils en $seconds s"
  [ "$used" -lt $((hertz * seconds * 2 / 100)) ] || fail "$1 : la fenetre consomme $used ticks de CPU en $seconds s"
  [ "$woken" -lt 50 ] || fail "$1 : la boucle s'est reveillee $woken fois en $seconds s sans evenement"
}

check_asleep "au repos"

# A key wakes the loop, and its repaint is drawn without waiting for another event.
view=$(view_sample)
press Right
wait_for_new_view "$view" 30

# Started, the tour draws by itself, frame after frame, with no key pressed.
press space
wait_for_output "Changement d'animation : 0" 30
for _ in 1 2 3; do
  view=$(view_sample)
  wait_for_new_view "$view" 30
done

# Stopped, it leaves the loop asleep again.
press space
barrier
wait_until_asleep # the tour's and the switch's notices have gone
wait_until_still
check_asleep "visite arretee"

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Echap termine avec le statut $exit_status"
echo "repos : la fenetre dort sans reveil, redessine a la touche, et la visite tourne seule"
