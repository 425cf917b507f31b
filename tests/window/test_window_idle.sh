#!/usr/bin/env bash
# A window left alone waits for events instead of spinning: under 2% of one core over 10 seconds.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_window_idle.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'
sleep 1 # the first frame and the start-up are not idle time

seconds=10
hertz=$(getconf CLK_TCK)
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
used=$((after - before))
limit=$((hertz * seconds * 2 / 100))
echo "temps CPU en attente : $used ticks sur $((hertz * seconds)) (limite $limit)"
[ "$used" -lt "$limit" ] || fail "la fenetre inactive consomme $used ticks de CPU en $seconds s (limite $limit)"

press Escape
wait_for_exit 10
[ "$exit_status" -eq 0 ] || fail "Echap termine avec le statut $exit_status"
