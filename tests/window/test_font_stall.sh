#!/usr/bin/env bash
# Fonts whose letters would keep the rasteriser busy for seconds (outlines far outside the boxes they declare, or
# edges crossing every row of every glyph) are refused with their reason before any work on them: the program's own
# font beside it is used, and the window answers Escape at once.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_font_stall.sh path/to/vorlane}
need_display
seeds=$(mktemp -d)
python3 "$window_lib_folder/../../fuzz/make_font_seeds.py" "$seeds" || fail "the font seeds could not be made"

for case in "slow_outside_box.ttf|the font's outlines lie outside the boxes it declares for them" \
  "slow_inside_box.ttf|the font's letters would take too long to draw"; do
  font=${case%%|*} reason=${case#*|}
  place=$(mktemp -d)
  mkdir "$place/fonts"
  cp "$seeds/$font" "$place/fonts/DejaVuSans.ttf"
  ln -s "$PWD/textures" "$place/textures"
  start_vorlane_in "$place" "$vorlane"
  find_window
  wait_for_output '^-{55}$'
  expected="vorlane: cannot use the overlay's font ./fonts/DejaVuSans.ttf ($reason)"
  [ "$(cat "$vorlane_err")" = "$expected" ] || fail "$font: standard error holds \"$(cat "$vorlane_err")\", not \"$expected\""
  press Escape
  wait_for_exit 10
  [ "$exit_status" -eq 0 ] || fail "$font: Escape ended vorlane with status $exit_status"
  rm -rf "$place"
  echo "$font: refused ($reason), the next font used, Escape answered"
done
rm -rf "$seeds"
