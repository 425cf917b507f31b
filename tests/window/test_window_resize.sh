#!/usr/bin/env bash
# A size change reaches reshape: after the window grows, the new frame covers the whole drawing area.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_window_resize.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'

uncovered() { # $1 x $2: prints what is wrong when the four corners do not show sky above and grass below
  local width=$1 height=$2 corners
  corners=$(window_pixels 3 3 $((width - 4)) 3 3 $((height - 4)) $((width - 4)) $((height - 4))) ||
    { echo "${width}x$height: cannot read the pixels"; return; }
  local index=0
  while read -r red green blue; do
    [ $((red + green + blue)) -gt 60 ] || echo "${width}x$height: corner $index black ($red $green $blue)"
    if [ $index -ge 2 ]; then
      [ "$green" -gt "$red" ] && [ "$green" -gt "$blue" ] || echo "${width}x$height: bottom corner $index without grass ($red $green $blue)"
    fi
    index=$((index + 1))
  done <<<"$corners"
}

check_covered() { # waits at most 30 s for the new frame to cover the whole $1 x $2 drawing area
  local deadline=$((SECONDS + 30)) wrong
  until wrong=$(uncovered "$1" "$2") && [ -z "$wrong" ]; do
    [ $SECONDS -lt $deadline ] || fail "$wrong"
    sleep 0.2
  done
}

window_size() { # the window's current width x height
  local info
  info=$(xwininfo -id "$window_id")
  echo "$(sed -nE 's/^ *Width: *([0-9]+).*/\1/p' <<<"$info")x$(sed -nE 's/^ *Height: *([0-9]+).*/\1/p' <<<"$info")"
}

check_covered 500 500
# Growing leaves the first viewport in the lower-left corner unless reshape follows the new size.
xdotool windowsize "$window_id" 700 560
deadline=$((SECONDS + 30))
until [ "$(window_size)" = "700x560" ]; do
  [ $SECONDS -lt $deadline ] || fail "the window did not take the size 700x560: $(window_size)"
  sleep 0.1
done
check_covered 700 560

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
echo "resize: the new drawing area is wholly covered"
