#!/usr/bin/env bash
# F12 writes the frame as a 500 x 500 PNG (in the working folder when there is no home), under a new name each time,
# never over a file; F11 fills the screen and F11 again gives back the window's size and place, also when started
# with --fullscreen.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_fullscreen_screenshot.sh path/to/vorlane}
need_display
shots=$(mktemp -d)
cleanup() { kill "$vorlane_pid" 2>/dev/null; rm -rf "$shots" "${work:-}"; }

start_in_shots() { # starts vorlane without HOME with the given options in $shots and waits for its window
  start_vorlane_in "$shots" env -u HOME "$vorlane" "$@"
  trap cleanup EXIT
  find_window
  wait_for_output '^-{55}$'
}

geometry() { # prints "WIDTHxHEIGHT+X+Y" of the window
  eval "$(xdotool getwindowgeometry --shell "$window_id")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}

wait_for_size() { # waits at most 30 s until the window is $1 (WIDTHxHEIGHT)
  local deadline=$((SECONDS + 30))
  until [ "$(geometry | cut -d+ -f1)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "la fenetre mesure $(geometry) au lieu de $1"
    sleep 0.1
  done
}

screen=$(xdotool getdisplaygeometry | tr ' ' x)

# Files already named for the coming two minutes must survive: the capture takes the next free suffix.
now=$(date +%s)
for offset in $(seq 0 120); do
  echo "garder" >"$shots/vorlane-$(date -d "@$((now + offset))" +%Y%m%d-%H%M%S).png"
done

start_in_shots
press F12
wait_for_output '^vorlane: screenshot saved: ' 30
press F12
deadline=$((SECONDS + 30))
until [ "$(grep -c '^vorlane: screenshot saved: ' "$vorlane_out")" -eq 2 ]; do
  [ $SECONDS -lt $deadline ] || fail "la seconde capture n'est pas annoncee"
  sleep 0.1
done
paths=$(sed -n 's/^vorlane: screenshot saved: //p' "$vorlane_out")
[ "$(echo "$paths" | sort -u | wc -l)" -eq 2 ] || fail "deux captures sous le meme nom : $paths"
for path in $paths; do
  [[ "$path" =~ ^$shots/vorlane-[0-9]{8}-[0-9]{6}-[0-9]+\.png$ ]] || fail "nom inattendu : $path"
  [ "$(png_size "$path")" = "500x500" ] || fail "$path : $(png_size "$path") au lieu de 500x500"
done
[ "$(grep -lx garder "$shots"/vorlane-*.png | wc -l)" -eq 121 ] || fail "une capture a ecrase un fichier existant"

before=$(geometry)
[ "${before%%+*}" = "500x500" ] || fail "la fenetre ouvre en $before"
press F11
wait_for_size "$screen"
press F11
wait_for_size 500x500
[ "$(geometry)" = "$before" ] || fail "apres F11 deux fois la fenetre est en $(geometry) au lieu de $before"
press Escape
wait_for_exit 30

start_in_shots --fullscreen --size 640x480
wait_for_size "$screen"
press F11
wait_for_size 640x480
press F11
wait_for_size "$screen"
press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Echap termine avec le statut $exit_status"

echo "F12 : deux captures 500 x 500 sans ecraser ; F11 : plein ecran ($screen) et retour a la fenetre"
