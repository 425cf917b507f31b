#!/usr/bin/env bash
# The real window: title, drawing area 500 x 500 at (100, 100), the banner first on standard output, Escape ends with 0.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_window.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window

[ "$(xdotool getwindowname "$window_id")" = "Vorlane" ] || fail "unexpected window title: $(xdotool getwindowname "$window_id")"

# No window manager under a bare X server: the drawing area sits exactly where it was asked for.
geometry=$(drawing_area)
[ "$geometry" = "100 100 500 500" ] || fail "drawing area position and size: $geometry instead of 100 100 500 500"

# The banner comes first, before the texture report: its ten lines end with 55 dashes.
wait_for_output '^-{55}$'
[ "$(head -n 1 "$vorlane_out")" = "Vorlane v1.0" ] || fail "the output does not start with the banner: $(head -n 1 "$vorlane_out")"
[ "$(sed -n 6p "$vorlane_out")" = "Remerciements a: " ] || fail "banner line 6: $(sed -n 6p "$vorlane_out")"
[ "$(sed -n 10p "$vorlane_out")" = "$(printf -- '-%.0s' $(seq 55))" ] || fail "banner line 10: $(sed -n 10p "$vorlane_out")"

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status instead of 0"
[ -z "$(xdotool search --name '^Vorlane$' 2>/dev/null)" ] || fail "the window still exists after Escape"
echo "window: title, drawing area, banner and Escape as expected"
