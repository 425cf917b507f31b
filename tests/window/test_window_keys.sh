#!/usr/bin/env bash
# Keys reach the key table once each, by character for letters and by key for space; other keys do nothing.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_window_keys.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'

option_lines() { # the option and tour lines printed so far
  grep -E '^(Ombre|Sol_uniforme|Miroir|Brouillard|Collision)|animation' "$vorlane_out" || true
}

# Shift, Caps Lock, unbound letters, digits without a console line and other keys: not one line. Keys are handled
# in order, so a line from these would show up before the lines of the bound letters below, which the exact
# comparison there rejects.
press G H J b Tab F1 0 5 shift+j

# Each press of a bound letter runs its handler once, however the character is produced.
press g g h
expected=$'Ombre active ? : 0\nOmbre active ? : 1\nSol_uniforme ? : 1'
deadline=$((SECONDS + 30))
until [ "$(option_lines)" = "$expected" ]; do
  [ $SECONDS -lt $deadline ] || fail "lines after g g h: $(option_lines)"
  sleep 0.1
done

# A held key repeats: the handler runs on every repeat, each a single toggle.
before=$(grep -c '^Miroir' "$vorlane_out")
xdotool keydown j
sleep 1.5
xdotool keyup j
deadline=$((SECONDS + 30))
until [ $(($(grep -c '^Miroir' "$vorlane_out") - before)) -ge 3 ]; do
  [ $SECONDS -lt $deadline ] || fail "key held: $(($(grep -c '^Miroir' "$vorlane_out") - before)) calls instead of at least 3"
  sleep 0.1
done

# Space arrives by the key route only: one press starts the tour, which then runs from the idle handler through
# its 90 steps to the next preset. Delivered twice, the press would start the tour and stop it at once.
press space
wait_for_output "Changement d'animation : 1" 120
starts=$(grep -c "Changement d'animation : 0" "$vorlane_out")
[ "$starts" -eq 1 ] || fail "one press of space started the tour $starts times"

# F1 above left the help panel up: the first Escape closes it, the second ends the program.
press Escape Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
echo "keys: each bound key acts once, the others are ignored"
