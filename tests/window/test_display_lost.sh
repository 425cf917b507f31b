#!/usr/bin/env bash
# Losing the X server ends vorlane with its own one-line message and status 1, whether it was waiting for events or
# drawing the tour. Each run has a private Xvfb of its own, killed under it.
set -u
. "$(dirname "$0")/window_lib.sh"
. "$(dirname "$0")/../../scripts/xvfb.sh"
vorlane=${1:?usage: test_display_lost.sh path/to/vorlane}

for keys in "" space; do
  start_xvfb || fail "Xvfb did not start"
  start_vorlane "$vorlane"
  trap 'kill "$vorlane_pid" 2>/dev/null; stop_xvfb; rm -rf "$work"' EXIT
  find_window
  wait_for_output '^-{55}$'
  if [ -n "$keys" ]; then
    press $keys
    wait_for_output "Changement d'animation : 0" 30
  fi
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  wait_for_exit 30
  [ "$exit_status" -eq 1 ] || fail "with the X server gone (keys: '${keys}') vorlane ended with status $exit_status"
  # shellcheck disable=SC2016 # a literal pattern
  grep -vE '^vorlane: lost the connection to the X display ":[0-9]+"; quitting\.$' "$vorlane_err" &&
    fail "other text on standard error (keys: '${keys}')"
  [ "$(wc -l <"$vorlane_err")" -eq 1 ] || fail "no message, or more than one line: $(cat "$vorlane_err")"
  rm -rf "$work"
done
echo "X server lost: one line of vorlane's own and status 1, idle and during the tour"
