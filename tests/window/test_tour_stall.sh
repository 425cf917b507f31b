#!/usr/bin/env bash
# A stall is a pause for the tour: the process stopped (SIGSTOP, then SIGCONT) for 2 s and for 20 s two seconds into
# a pass resumes where it was instead of catching up, so the pass ends later by the length of the stop.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_tour_stall.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'

tab=$'\t'
now() { date +%s.%N; }

# A pass is 90 steps at 8 a second: 11.25 s. Caught up, a stopped pass would still end 11.25 s after it began;
# paused, it ends later by the stop less at most one step (0.125 s). The clock starts before the key is sent and
# the stop is measured as at least what was asked, so the pass measured can only be longer than the pass played.
# Each round starts the tour (the next preset), stops the process two seconds in, and stops the tour once the pass
# has ended (the preset after).
preset=0
for stop in 2 20; do
  started=$(now)
  press space
  wait_for_output "^${tab}Changement d'animation : $preset$" 30
  sleep 2
  kill -STOP "$vorlane_pid"
  sleep "$stop"
  kill -CONT "$vorlane_pid"
  wait_for_output "^${tab}Changement d'animation : $((preset + 1))$" $((120 + stop))
  pass_seconds=$(awk -v a="$started" -v b="$(now)" 'BEGIN { print b - a }')
  echo "a pass stopped for $stop s took $pass_seconds s"
  awk -v p="$pass_seconds" -v s="$stop" 'BEGIN { exit !(p >= 11.25 + s - 0.5 && p <= 90 + s) }' ||
    fail "a pass stopped for $stop s took $pass_seconds s instead of about $((11 + stop)) s"
  press space
  preset=$((preset + 2))
done

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
echo "tour: stops of 2 s and 20 s pause the pass, which ends later by as much"
