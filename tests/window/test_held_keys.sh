#!/usr/bin/env bash
# Held keys: F12 and F11 act once per press however long they are held; a held arrow acts once per repeat.
# xev watches the same window and counts the presses the X server delivers, repeats included.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_held_keys.sh path/to/vorlane}
need_display
shots=$(mktemp -d)

# Key repeat on, with a short delay, for the length of the test; the server's settings come back at the end.
repeat_was=$(xset q | sed -n 's/^ *auto repeat: *\(on\|off\).*/\1/p')
delay_was=$(xset q | sed -n 's/.*auto repeat delay: *\([0-9]*\).*/\1/p')
rate_was=$(xset q | sed -n 's/.*repeat rate: *\([0-9]*\).*/\1/p')
cleanup() {
  kill "${xev_pid:-}" "${vorlane_pid:-}" 2>/dev/null
  xset r "${repeat_was:-on}"
  [ -n "$delay_was" ] && [ -n "$rate_was" ] && xset r rate "$delay_was" "$rate_was"
  rm -rf "$shots" "${work:-}"
}
xset r on || fail "xset ne peut pas activer la repetition des touches"
xset r rate 250 25

start_vorlane_in "$shots" "$vorlane" --screenshot-dir "$shots"
trap cleanup EXIT
find_window
wait_for_output '^-{55}$'
xev -id "$window_id" -event keyboard -event structure >"$work/xev" 2>/dev/null &
xev_pid=$!

presses_of() { # how many KeyPress events xev has seen for keysym name $1, repeats included
  awk -v key="$1" '/^KeyPress event/ { press = 1 } /^KeyRelease event/ { press = 0 }
                   press && index($0, ", " key "),") { n++ } END { print n + 0 }' "$work/xev"
}

hold() { # holds key $1 down until xev has seen it pressed at least $2 times (repeats), at most 30 s
  local deadline=$((SECONDS + 30)) before
  before=$(presses_of "$1")
  xdotool windowfocus --sync "$window_id" || fail "impossible de donner le focus a la fenetre"
  xdotool keydown "$1"
  until [ $(($(presses_of "$1") - before)) -ge "$2" ]; do
    if [ $SECONDS -ge $deadline ]; then
      xdotool keyup "$1"
      fail "$1 maintenue 30 s : le serveur X n'a pas repete la touche"
    fi
    sleep 0.1
  done
  xdotool keyup "$1"
}

widths() { # the window widths xev has seen, one per size change
  sed -n 's/.*, width \([0-9]*\), height.*/\1/p' "$work/xev" | uniq
}

# xev listens once it has seen a key: the barrier's presses (two f, collision as it was) reach it as they reach vorlane.
deadline=$((SECONDS + 30))
until barrier && [ "$(presses_of f)" -ge 1 ]; do
  [ $SECONDS -lt $deadline ] || fail "xev ne voit pas les touches de la fenetre"
done
start_view=$(view_sample)

# F12 held through many repeats: one capture.
hold F12 6
barrier
captures=$(grep -c '^vorlane: screenshot saved: ' "$vorlane_out")
[ "$captures" -eq 1 ] || fail "F12 maintenue ($(presses_of F12) pressions du serveur) : $captures captures au lieu d'une"
[ "$(find "$shots" -name 'vorlane-*.png' | wc -l)" -eq 1 ] || fail "F12 maintenue : $(ls "$shots")"

# F11 held through many repeats: one switch to fullscreen, no way back and forth.
screen_width=$(xdotool getdisplaygeometry | cut -d' ' -f1)
hold F11 6
barrier
deadline=$((SECONDS + 30))
until [ "$(widths | tail -n 1)" = "$screen_width" ]; do
  [ $SECONDS -lt $deadline ] || fail "F11 maintenue : la fenetre n'est pas en plein ecran (largeurs : $(widths | tr '\n' ' '))"
  sleep 0.1
done
[ "$(widths | grep -cx "$screen_width")" -eq 1 ] ||
  fail "F11 maintenue ($(presses_of F11) pressions) : la fenetre a change de taille $(widths | wc -l) fois : $(widths | tr '\n' ' ')"
press F11
deadline=$((SECONDS + 30))
until [ "$(widths | tail -n 1)" = 500 ]; do
  [ $SECONDS -lt $deadline ] || fail "F11 une fois de plus : la fenetre n'a pas repris sa taille"
  sleep 0.1
done
wait_for_view "$start_view" "la fenetre revenue a 500 x 500 ne montre plus la vue de depart"

# Left held: one turn per press the server delivers. As many single Right presses then bring the view back.
hold Left 5
barrier
turns=$(presses_of Left)
[ "$(view_sample)" != "$start_view" ] || fail "Left maintenue : la vue n'a pas tourne"
press $(for ((i = 0; i < turns; i++)); do echo Right; done)
barrier
wait_for_view "$start_view" "Left maintenue ($turns pressions du serveur) puis $turns fois Right : la vue n'est pas celle du depart"

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Echap termine avec le statut $exit_status"
echo "touches maintenues : F12 et F11 une fois chacune, Left $turns fois pour $turns pressions du serveur"
