#!/usr/bin/env bash
# A size change reaches reshape: after the window grows, the new frame covers the whole drawing area.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_window_resize.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'

check_covered() { # $1 x $2: the four corners show sky above and grass below, nothing left black
  local width=$1 height=$2 corners
  corners=$(window_pixels 3 3 $((width - 4)) 3 3 $((height - 4)) $((width - 4)) $((height - 4)))
  local index=0
  while read -r red green blue; do
    [ $((red + green + blue)) -gt 60 ] || fail "${width}x$height : coin $index noir ($red $green $blue)"
    if [ $index -ge 2 ]; then
      [ "$green" -gt "$red" ] && [ "$green" -gt "$blue" ] || fail "${width}x$height : coin bas $index sans herbe ($red $green $blue)"
    fi
    index=$((index + 1))
  done <<<"$corners"
}

check_covered 500 500
# Growing leaves the first viewport in the lower-left corner unless reshape follows the new size.
xdotool windowsize "$window_id" 700 560
sleep 1
info=$(xwininfo -id "$window_id")
[ "$(sed -nE 's/^ *Width: *([0-9]+).*/\1/p' <<<"$info")x$(sed -nE 's/^ *Height: *([0-9]+).*/\1/p' <<<"$info")" = "700x560" ] ||
  fail "la fenetre n'a pas pris la taille 700x560"
check_covered 700 560

press Escape
wait_for_exit 10
[ "$exit_status" -eq 0 ] || fail "Echap termine avec le statut $exit_status"
echo "redimensionnement : la nouvelle zone de dessin est entierement couverte"
