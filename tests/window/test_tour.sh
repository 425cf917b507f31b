#!/usr/bin/env bash
# Space starts the tour, which runs its passes by itself at about 11 s each; space again stops it; Return brings the
# view back to the start.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_tour.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'

tab=$'\t'

preset_lines() { # the preset changes printed so far
  grep -c "^${tab}Changement d'animation : [0-3]$" "$vorlane_out"
}

time_tour_pass
echo "one tour pass in $pass_seconds s"
grep -q "Fin de l'animation" "$vorlane_out" && fail "the script met an end code"
grep -q '^Collision !!!' "$vorlane_out" && fail "a tour step was refused: $(grep '^Collision' "$vorlane_out")"

# Stopped, the tour prints nothing more, however long we wait (three passes' time at least).
# Keys are handled in order: once the barrier has answered, the stop has been handled. The barrier after the wait
# proves the loop ran meanwhile, so a starved program cannot pass for a stopped tour.
press space
barrier
stopped=$(preset_lines)
wait_seconds=$(awk -v p="$pass_seconds" 'BEGIN { w = 3 * p; print (w < 3 ? 3 : w > 30 ? 30 : w) }')
sleep "$wait_seconds"
barrier
[ "$(preset_lines)" -eq "$stopped" ] || fail "the tour goes on after the second press of space"
kill -0 "$vorlane_pid" 2>/dev/null || fail "vorlane ended"

# Return puts the eye back at the start, facing the temple: 12 steps of 5 are free, the 13th is refused.
press Return
for _ in $(seq 12); do press Up; done
barrier
grep -q '^Collision !!!' "$vorlane_out" && fail "Return did not bring the camera back to the start: $(grep '^Collision' "$vorlane_out")"
press Up
wait_for_output "^Collision !!! : hauteur de la camera : 0$" 30
[ "$(preset_lines)" -eq "$stopped" ] || fail "Return started the tour again"

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
echo "tour: it runs by itself, stops on space, and Return brings the view back to the start"
