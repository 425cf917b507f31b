#!/usr/bin/env bash
# Keys reach the key table once each, by character for letters and by key for space; other keys do nothing.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_window_keys.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'

settle() { # lets the program handle what was typed, then gives the option and tour lines printed so far
  sleep 0.5
  grep -E '^(Ombre|Sol_uniforme|Miroir|Brouillard|Collision)|animation' "$vorlane_out" || true
}

# Shift, Caps Lock, unbound letters, digits without a console line and other keys: not one line.
press G H J b Tab F1 0 5 shift+j
[ -z "$(settle)" ] || fail "des touches sans effet ont ecrit : $(settle)"

# Each press of a bound letter runs its handler once, however the character is produced.
press g g h
expected=$'Ombre active ? : 0\nOmbre active ? : 1\nSol_uniforme ? : 1'
[ "$(settle)" = "$expected" ] || fail "lignes apres g g h : $(settle)"

# A held key repeats: the handler runs on every repeat, each a single toggle.
before=$(grep -c '^Miroir' "$vorlane_out")
xdotool keydown j
sleep 1.5
xdotool keyup j
sleep 0.5
repeats=$(($(grep -c '^Miroir' "$vorlane_out") - before))
[ "$repeats" -ge 3 ] || fail "touche maintenue : $repeats appels au lieu d'au moins 3"

# Space arrives by the key route only: one press starts the tour, which then runs from the idle handler through
# its 90 steps to the next preset. Delivered twice, the press would start the tour and stop it at once.
press space
wait_for_output "Changement d'animation : 1" 60
starts=$(grep -c "Changement d'animation : 0" "$vorlane_out")
[ "$starts" -eq 1 ] || fail "une pression sur espace a demarre la visite $starts fois"

press Escape
wait_for_exit 10
[ "$exit_status" -eq 0 ] || fail "Echap termine avec le statut $exit_status"
echo "touches : chaque touche liee agit une fois, les autres sont ignorees"
