#!/usr/bin/env bash
# Closing the window as a window manager would (WM_DELETE_WINDOW) ends the event loop and the program with status 0.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_window_close.sh path/to/vorlane}
need_display
start_vorlane "$vorlane"
find_window
wait_for_output '^-{55}$'

close_window
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "closing the window ended vorlane with status $exit_status instead of 0: $(cat "$vorlane_err")"
[ -z "$(xdotool search --name '^Vorlane$' 2>/dev/null)" ] || fail "the window still exists after it was closed"
echo "window closed: status 0"
