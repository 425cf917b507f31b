#!/usr/bin/env bash
# vorlane.exe in its Win32 window under Wine: the banner and the texture report of a program started away from its
# textures, standard output byte for byte as on Linux, the g, j and k lines, F12's PNG files in the user's Pictures
# folder against the Linux references of the same views, the overlay's notices and help panel; then a run without
# textures, whose overlay panel goes at the first key.
# Usage: WINE=COMMAND test_window_wine.sh PROGRAM (commands that start Wine and the program under it)
set -u
here=$(dirname "$0")
. "$here/../window/window_lib.sh"
vorlane=${1:?usage: WINE=COMMAND test_window_wine.sh PROGRAM}
wine=${WINE:?WINE must name the command that starts a Windows program under Wine}
references=$here/../visual
need_display

frame_matches() { # 0 when the PNG frame $1 matches the PNG reference $2 as the visual tests judge it; else says why
  PYTHONPATH="$window_lib_folder" python3 - "$1" "$2" <<'PY'
import sys
from png_file import read_png

def png(path):
    width, height, rows = read_png(path)
    return width, height, b"".join(rows)

actual, reference = png(sys.argv[1]), png(sys.argv[2])
if actual[:2] != reference[:2]:
    sys.exit("size %dx%d instead of %dx%d" % (actual[0], actual[1], reference[0], reference[1]))
a, r = actual[2], reference[2]
off = sum(1 for i in range(0, len(a), 3) if max(abs(a[i + c] - r[i + c]) for c in range(3)) > 8)
if off > 0.005 * actual[0] * actual[1]:
    sys.exit("%d pixels off by more than 8 (at most %d allowed)" % (off, 0.005 * actual[0] * actual[1]))
PY
}

unix_path() { # the Unix path of the Windows path $1
  "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'
}

capture_matches() { # holds F12 down, waits for capture number $1 and compares it with the reference view $2
  # Held long enough to repeat (as a held j does in the keys test), F12 still saves once.
  xdotool windowfocus --sync "$window_id" keydown F12 sleep 1.5 keyup F12 || fail "cannot hold F12"
  local deadline=$((SECONDS + 30))
  until [ "$(grep -c '^vorlane: screenshot saved: ' "$vorlane_out")" -ge "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "capture $1 was not announced: $(cat "$vorlane_err")"
    sleep 0.1
  done
  local saved
  saved=$(sed -n 's/^vorlane: screenshot saved: //p' "$vorlane_out" | sed -n "${1}p")
  # The user's own Pictures folder, as Windows names it, with a Vorlane folder in it.
  [[ "$saved" =~ ^[A-Z]:\\.*\\Vorlane\\vorlane-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.png$ ]] || fail "capture $1 saved as '$saved'"
  capture=$(unix_path "$saved")
  captures+=("$capture")
  why=$(frame_matches "$capture" "$references/$2.png" 2>&1) || fail "F12 frame $1 ($saved) does not match the $2 view: $why"
}

# A working folder without textures/: the program must find its own next to itself.
run_folder=$(mktemp -d)
captures=()
cleanup() { kill "$vorlane_pid" 2>/dev/null; rm -rf "$work" "$run_folder" "${captures[@]}"; }
start_vorlane_in "$run_folder" "$vorlane"
trap cleanup EXIT
find_window
wait_for_output '^	texture water\.tga : [0-9]+$'
[ "$(sed -n 1p "$vorlane_out")" = "Vorlane v1.0" ] || fail "banner: $(head -n 3 "$vorlane_out")"
[ "$(sed -n 11p "$vorlane_out")" = "Chargement des textures :" ] || fail "line 11: $(sed -n 11p "$vorlane_out")"
[ "$(grep -cE '^	texture [a-z0-9]+\.tga : 0$' "$vorlane_out")" -eq 13 ] || fail "texture report: $(sed -n '12,24p' "$vorlane_out")"
grep -q $'\r' "$vorlane_out" && fail "standard output holds carriage returns"

capture_matches 1 start
press g
wait_for_output '^Ombre active \? : 0$'
press g k
wait_for_output '^Brouillard active \? : 1	Ombre active \? : 0$'
capture_matches 2 fog
# k again clears the fog and flips the shadows back: the start state, from which the mirror view is scripted.
press k j
wait_for_output '^Miroir active \? : 1$'
press $(printf 'Right %.0s' $(seq 15)) $(printf 'Up %.0s' $(seq 14)) $(printf 'a %.0s' $(seq 17))
capture_matches 3 mirror

# The overlay: a switch's notice goes by itself (the loop sleeps until its time comes), F1 shows the help panel and
# F1 again gives the picture back.
wait_until_asleep
calm_view=$(view_sample)
watch_region "150 440 350 496" # where a notice shows at the bottom of a 500 x 500 window
press f
wait_for_output '^Collision activees\? : 0$'
wait_for_region_to_show_and_go
press F1
wait_for_new_view "$calm_view"
press F1
wait_for_view "$calm_view" "F1 again does not give the picture back"
press Escape
wait_for_exit 30
[ "$(grep -c '^vorlane: screenshot saved: ' "$vorlane_out")" -eq 3 ] ||
  fail "F12 held saved more than once: $(grep '^vorlane: screenshot' "$vorlane_out")"
[ "$exit_status" -eq 0 ] || fail "Escape ended with status $exit_status instead of 0: $(cat "$vorlane_err")"

# No textures where the option points: every file reads 13, one line on standard error says where it looked.
rm -rf "$work"
start_vorlane_in "$run_folder" "$vorlane" --textures "$run_folder/absent"
trap cleanup EXIT
find_window
wait_for_output '^	texture water\.tga : [0-9]+$'
[ "$(grep -cE '^	texture [a-z0-9]+\.tga : 13$' "$vorlane_out")" -eq 13 ] || fail "texture report without textures: $(cat "$vorlane_out")"
# The overlay's panel saying so stays through a long sleep; the first key, bound or not, takes it away.
wait_until_asleep
centre="150 220 350 280"
problems=$(region_sample $centre)
press b
wait_for_region "$centre" "$problems"
press Escape
wait_for_exit 30
# The folder as a Windows user reads it: backslashes only, whatever separator it was given with.
grep -qF "vorlane: no texture folder found (searched: ${run_folder//\//\\}\\absent)" "$vorlane_err" ||
  fail "no line about the missing folder: $(cat "$vorlane_err")"
echo "vorlane.exe under Wine: banner and textures found beside it, g, j and k, three views as on Linux in Pictures\\Vorlane, a notice, F1, none where none are"
