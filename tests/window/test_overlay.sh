#!/usr/bin/env bash
# The overlay in the real window: a switch's notice appears and goes after its time with no key pressed, woken once
# rather than polled; F1 shows the help panel and F1 again gives the picture back; F12 saves the scene without the
# overlay; Tab turns the panel's pages in a small window; the texture problems stay until a key; without a font the
# program runs and says so once.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_overlay.sh path/to/vorlane}
build=$PWD
need_display
scratch=$(mktemp -d)
cleanup() { kill "$vorlane_pid" 2>/dev/null; rm -rf "$scratch" "${work:-}"; }

start_in() { # starts vorlane in folder $1 with the options after it, HOME in the scratch folder; waits for its window
  local folder=$1
  shift
  start_vorlane_in "$folder" env LC_ALL=C HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" "$vorlane" "$@"
  trap cleanup EXIT
  find_window
  wait_for_output '^-{55}$'
}

notices="150 440 350 496" # where a notice shows at the bottom of a 500 x 500 window

start_in "$scratch"
wait_until_asleep # the hint has gone by itself
calm_view=$(view_sample)

# The collision switch changes nothing in the picture but its notice.
watch_region "$notices"
woken=$(wake_ups)
press f
wait_for_output '^Collision activees\? : 0$'
wait_for_region_to_show_and_go
wait_until_asleep
woken=$(($(wake_ups) - woken))
echo "a notice went by itself; the loop slept through the key and the notice with $woken switches"
# Polling would have woken the loop some 120 times in the notice's 2 s.
[ "$woken" -lt 30 ] || fail "the loop woke $woken times while a notice was shown"
[ "$(view_sample)" = "$calm_view" ] || fail "the picture is not what it was before the notice"

# F1 shows the panel, F12 saves the scene under it, F1 hides it.
press F1
wait_for_new_view "$calm_view"
help_view=$(view_sample)
press F12
wait_for_output '^vorlane: screenshot saved: '
shot=$(find "$scratch" -name 'vorlane-*.png' | head -n 1)
[ -n "$shot" ] || fail "F12 wrote no picture under $scratch"
[ "$(png_view_sample "$shot")" = "$calm_view" ] || fail "the saved picture is not the scene without the overlay"
[ "$(png_view_sample "$shot")" != "$help_view" ] || fail "the saved picture holds the help panel"
press F1
wait_for_view "$calm_view" "F1 again does not give the picture back"
press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended with status $exit_status"

# A window too small for the whole panel: Tab turns its pages, and after the last comes the first again.
start_in "$scratch" --size 320x240
wait_until_asleep
small="20 20 300 220" # most of a 320 x 240 window
calm_small=$(region_sample $small)
press F1
wait_for_region "$small" "$calm_small"
first_page=$(region_sample $small)
press Tab
wait_for_region "$small" "$first_page"
press Tab Tab
wait_for_region "$small" "$first_page" same
# Escape first closes the panel, then ends the program.
press Escape
wait_for_region "$small" "$calm_small" same
press Escape
wait_for_exit 30

# No texture folder: the panel saying so stays through a long sleep, and the first key takes it away.
start_in "$scratch" --textures "$scratch/absent"
wait_until_asleep
centre="150 220 350 280"
problems=$(region_sample $centre)
press b # bound to nothing, yet a key
wait_for_region "$centre" "$problems"
press Escape
wait_for_exit 30

# No font anywhere the program looks: one line on standard error, and the program runs as before.
installed_fonts=$(strings "$vorlane" | grep -m 1 '/share/vorlane/textures$' | sed 's|/textures$|/fonts|')
system_font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ -n "$installed_fonts" ] && [ -e "$installed_fonts" ]; then
  echo "the font installed in $installed_fonts would be found: the case without a font is left out"
elif [ -e "$system_font" ]; then
  echo "the system's $system_font would be found: the case without a font is left out (the unit tests have it)"
else
  mkdir -p "$scratch/bin" "$scratch/work"
  cp "$vorlane" "$scratch/bin/vorlane"
  vorlane="$scratch/bin/vorlane"
  start_in "$scratch/work" --textures "$build/textures"
  press g
  wait_for_output '^Ombre active \? : 0$'
  press Escape
  wait_for_exit 30
  [ "$exit_status" -eq 0 ] || fail "without a font, Escape ended with status $exit_status"
  [ "$(wc -l <"$vorlane_err")" -eq 1 ] || fail "without a font, standard error holds: $(cat "$vorlane_err")"
  grep -q "^vorlane: the overlay's font DejaVuSans.ttf was not found (looked in $scratch/bin/fonts" \
    "$vorlane_err" || fail "without a font, standard error says: $(cat "$vorlane_err")"
fi
echo "overlay: notices go by themselves, F1 shows and hides the help, Tab turns its pages, F12 saves the scene alone," \
  "texture problems stay until a key"
