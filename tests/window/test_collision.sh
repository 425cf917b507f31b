#!/usr/bin/env bash
# Walking into the temple's platform from the start: 12 free steps, then every step refused, back out freely;
# 'f' lets the walker through.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_collision.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'

collision_lines() { # the collision lines printed so far
  grep -c '^Collision !!! : hauteur de la camera : ' "$vorlane_out"
}

toggle_collision() { # presses f and waits until its line is printed; keys are handled in order, so every key typed
                    # before it has then printed all it will, however busy the machine
  local expected=$(($(toggle_lines) + 1)) deadline=$((SECONDS + 30))
  press f
  until [ "$(toggle_lines)" -ge "$expected" ]; do
    [ $SECONDS -lt $deadline ] || fail "'f' got no answer within 30 s"
    sleep 0.1
  done
}

# 12 steps of 5 bring the eye from x = -85 to x = -25 without a refusal.
for _ in $(seq 12); do press Up; done
barrier
[ "$(collision_lines)" -eq 0 ] || fail "collision before the 13th step: $(grep '^Collision !!!' "$vorlane_out")"

# The 13th step would end in the platform's edge cell: it and every one after it are refused, on the ground (height 0).
for step in 13 14 15; do
  press Up
  barrier
  count=$(collision_lines)
  [ "$count" -eq $((step - 12)) ] || fail "after $step steps: $count collision lines instead of $((step - 12))"
done
[ "$(grep -c '^Collision !!! : hauteur de la camera : 0$' "$vorlane_out")" -eq 3 ] ||
  fail "unexpected collision lines: $(grep '^Collision !!!' "$vorlane_out")"

# Walking back away from the temple is never refused.
for _ in $(seq 6); do press Down; done
barrier
[ "$(collision_lines)" -eq 3 ] || fail "collision while walking back: $(grep '^Collision !!!' "$vorlane_out")"

# With collision off the walker goes through the temple and its columns without a word.
toggle_collision
[ "$(grep '^Collision activees? : ' "$vorlane_out" | tail -n 1)" = "Collision activees? : 0" ] ||
  fail "'f' did not turn collision off"
before=$(collision_lines)
for _ in $(seq 20); do press Up; done
toggle_collision
[ "$(collision_lines)" -eq "$before" ] || fail "collision reported while it is off"

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
echo "collision: the 13th step is refused, walking back is free, 'f' lets the walker through the temple"
