#!/usr/bin/env bash
# Letters typed with Ctrl or Alt reach the key table as the letter does, in the keyboard layout's letter; Shift and
# Caps Lock still change the letter.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_modifier_letters.sh path/to/vorlane}
need_display

shadow_lines() { # the shadow lines printed so far; call barrier first so that all that was typed has been handled
  grep '^Ombre active ? : ' "$vorlane_out" || true
}

start_and_wait() {
  start_vorlane "$vorlane"
  find_window
  wait_for_output '^-{55}$'
}

quit() {
  press Escape
  wait_for_exit 30
  [ "$exit_status" -eq 0 ] || fail "Echap termine avec le statut $exit_status"
}

start_and_wait
press ctrl+g
barrier
[ "$(shadow_lines)" = "Ombre active ? : 0" ] || fail "lignes apres Ctrl+g : $(shadow_lines)"
press alt+g
barrier
[ "$(shadow_lines)" = $'Ombre active ? : 0\nOmbre active ? : 1' ] || fail "lignes apres Alt+g : $(shadow_lines)"

# Upper case does nothing, whether Shift or Caps Lock makes it; Shift with Caps Lock on gives the lower case again.
press ctrl+shift+g alt+shift+g
barrier
[ "$(shadow_lines | wc -l)" -eq 2 ] || fail "Ctrl/Alt+Maj+g a agi : $(shadow_lines)"
press Caps_Lock ctrl+g alt+g
barrier shift+f # Caps Lock is on: Shift gives the lower case f
caps_lines=$(shadow_lines | wc -l)
press ctrl+shift+g Caps_Lock
barrier
[ "$caps_lines" -eq 2 ] || fail "Ctrl/Alt+g avec le verrouillage des majuscules a agi : $(shadow_lines)"
[ "$(shadow_lines | wc -l)" -eq 3 ] || fail "Ctrl+Maj+g avec le verrouillage des majuscules n'a pas agi : $(shadow_lines)"
quit

# In a Dvorak layout the letter g sits on the key that reads u in QWERTY: it is the layout's letter that counts.
layout=$(setxkbmap -query | awk '/^layout:/ {print $2}')
variant=$(setxkbmap -query | awk '/^variant:/ {print $2}')
restore_layout() { setxkbmap -layout "${layout:-us}" -variant "$variant"; }
eval "layout_$(declare -f fail)"
fail() { # the display is shared with the other window tests: its layout goes back first
  restore_layout
  layout_fail "$@"
}
setxkbmap -layout us -variant dvorak || fail "impossible de passer le clavier en Dvorak"
start_and_wait
press ctrl+g
barrier
[ "$(shadow_lines)" = "Ombre active ? : 0" ] || fail "lignes apres Ctrl+g en Dvorak : $(shadow_lines)"
quit
restore_layout
echo "modificateurs : Ctrl et Alt avec une lettre agissent comme la lettre"
