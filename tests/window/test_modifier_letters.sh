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
  [ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
}

start_and_wait
press ctrl+g
barrier
[ "$(shadow_lines)" = "Ombre active ? : 0" ] || fail "lines after Ctrl+g: $(shadow_lines)"
press alt+g
barrier
[ "$(shadow_lines)" = $'Ombre active ? : 0\nOmbre active ? : 1' ] || fail "lines after Alt+g: $(shadow_lines)"

# Upper case does nothing, whether Shift or Caps Lock makes it; Shift with Caps Lock on gives the lower case again.
press ctrl+shift+g alt+shift+g
barrier
[ "$(shadow_lines | wc -l)" -eq 2 ] || fail "Ctrl/Alt+Shift+g acted: $(shadow_lines)"
press Caps_Lock ctrl+g alt+g
barrier shift+f # Caps Lock is on: Shift gives the lower case f
caps_lines=$(shadow_lines | wc -l)
press ctrl+shift+g Caps_Lock
barrier
[ "$caps_lines" -eq 2 ] || fail "Ctrl/Alt+g with Caps Lock on acted: $(shadow_lines)"
[ "$(shadow_lines | wc -l)" -eq 3 ] || fail "Ctrl+Shift+g with Caps Lock on did not act: $(shadow_lines)"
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
setxkbmap -layout us -variant dvorak || fail "cannot switch the keyboard to Dvorak"
start_and_wait
press ctrl+g
barrier
[ "$(shadow_lines)" = "Ombre active ? : 0" ] || fail "lines after Ctrl+g in Dvorak: $(shadow_lines)"
quit
restore_layout
echo "modifiers: Ctrl and Alt with a letter act as the letter"
