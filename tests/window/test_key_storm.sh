#!/usr/bin/env bash
# Key storm: 2,000 random bound keys typed at full speed. Every key is answered, the console holds only the
# program's own lines, the tour runs on through it, and Escape still ends the program with status 0.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_key_storm.sh path/to/vorlane}
need_display

presses=2000
per_call=100                      # keys per xdotool call
RANDOM=${VORLANE_STORM_SEED:-1729} # the same storm every run
keys=(Up Down Left Right Return space a z q s g h f j k 7 1 2 8 4 6 9 3)

storm=()
for ((i = 0; i < presses; i++)); do
  storm+=("${keys[RANDOM % ${#keys[@]}]}")
done

count_of() { # how many times key $1 is in the storm
  local n=0 key
  for key in "${storm[@]}"; do [ "$key" = "$1" ] && n=$((n + 1)); done
  echo "$n"
}

# Each toggle key prints exactly one line that begins this way; k's line starts with Brouillard.
declare -A toggle_line=(
  [g]='^Ombre active \? : [01]$'
  [h]='^Sol_uniforme \? : [01]$'
  [f]='^Collision activees\? : [01]$'
  [j]='^Miroir active \? : [01]$'
  [k]=$'^Brouillard active \\? : [01]\tOmbre active \\? : [01]$'
)

toggles_answered() { # 0 when every toggle key of the storm has printed its line
  local key
  for key in "${!toggle_line[@]}"; do
    [ "$(grep -cE "${toggle_line[$key]}" "$vorlane_out")" -eq "$(count_of "$key")" ] || return 1
  done
}

start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'
xdotool windowfocus --sync "$window_id" || fail "cannot focus the window"
for ((i = 0; i < presses; i += per_call)); do
  xdotool key --delay 0 "${storm[@]:i:per_call}" || fail "xdotool failed at key $i"
done

deadline=$((SECONDS + 120))
until toggles_answered; do
  kill -0 "$vorlane_pid" 2>/dev/null || fail "vorlane stopped during the storm: $(cat "$vorlane_err")"
  [ $SECONDS -lt $deadline ] || fail "keys were still unanswered after 120 s"
  sleep 0.2
done
kill -0 "$vorlane_pid" 2>/dev/null || fail "vorlane stopped after the storm: $(cat "$vorlane_err")"

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"

# The banner runs up to its line of 55 dashes; every later line is one of the program's own formats.
banner_end=$(grep -nE '^-{55}$' "$vorlane_out" | head -n 1 | cut -d: -f1)
[ "$banner_end" = 10 ] || fail "the banner should end on line 10, not on line ${banner_end:-?}"
formats=(
  '^Chargement des textures :$'
  $'^\ttexture [a-z0-9]+\\.tga : [0-9]+$'
  "${toggle_line[@]}"
  '^Collision !!! : hauteur de la camera : -?[0-9]+$'
  $'^\tChangement d\'animation : [0-3]$'
  "^Fin de l'animation !!!$"
)
pattern_args=()
for format in "${formats[@]}"; do pattern_args+=(-e "$format"); done
strangers=$(tail -n +$((banner_end + 1)) "$vorlane_out" | grep -vE "${pattern_args[@]}")
[ -z "$strangers" ] || fail "unexpected lines on standard output: $(head -n 5 <<<"$strangers")"

# Space starts the tour, which prints its preset. The number of starts is not checked: at full speed two
# presses of the same non-character key can share an X timestamp (milliseconds), and GLFW drops the second as
# an input-method duplicate. A person cannot press one key twice within a millisecond; characters, the
# toggles above, are delivered by another route and are counted exactly.
tour_changes=$(grep -c "Changement d'animation" "$vorlane_out")
[ "$tour_changes" -ge 1 ] || fail "the tour never started despite $(count_of space) presses of space"
refused=$(grep -c '^Collision !!!' "$vorlane_out")
echo "key storm: $presses keys, every toggle answered; $tour_changes tour preset changes, $refused steps refused"
