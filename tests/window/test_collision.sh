#!/usr/bin/env bash
# Walking into the temple's platform from the start: 13 free steps, then every step refused; 'f' lets the walker through.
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

settle() { # gives the program time to handle what was typed
  sleep 0.5
}

wait_for_collisions() { # waits at most 30 s until $1 collision lines are printed, however busy the machine
  local deadline=$((SECONDS + 30))
  until [ "$(collision_lines)" -ge "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "$(collision_lines) lignes de collision au lieu de $1 apres 30 s"
    sleep 0.1
  done
}

# 13 steps of 5 bring the eye from x = -85 to the platform's edge cell at x = -20 without a refusal.
for _ in $(seq 13); do press Up; done
settle
[ "$(collision_lines)" -eq 0 ] || fail "collision avant le 14e pas : $(grep '^Collision' "$vorlane_out")"

# The 14th step and every one after it hit the platform and are thrown back, on the ground (height 0).
for step in 14 15 16; do
  press Up
  wait_for_collisions $((step - 13))
done

# Keys are handled in order: once f has answered, every step before it has printed all it will.
press f
wait_for_output '^Collision activees\? : 0$' 30
[ "$(grep -c '^Collision !!! : hauteur de la camera : 0$' "$vorlane_out")" -eq 3 ] ||
  fail "lignes de collision inattendues : $(grep '^Collision !!!' "$vorlane_out")"

# With collision off the walker goes through the temple and its columns without a word.
before=$(collision_lines)
for _ in $(seq 20); do press Up; done
press f
wait_for_output '^Collision activees\? : 1$' 30
[ "$(collision_lines)" -eq "$before" ] || fail "collision signalee alors qu'elle est desactivee"

press Escape
wait_for_exit 10
[ "$exit_status" -eq 0 ] || fail "Echap termine avec le statut $exit_status"
echo "collision : le 14e pas est refuse, 'f' laisse traverser le temple"
