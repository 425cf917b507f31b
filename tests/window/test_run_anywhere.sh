#!/usr/bin/env bash
# Started from a folder without textures/, the program finds the ones beside it (13 lines of 0); a --textures folder
# that does not exist gives 13 lines of 13 and one standard error line naming it; an installed copy
# (cmake --install into a temporary prefix) finds its own, and its font, from any folder. The program copied alone
# to another folder keeps its on-screen help through the system's DejaVu Sans.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_run_anywhere.sh path/to/vorlane}
build=$PWD
need_display
elsewhere=$(mktemp -d)
prefix=$(mktemp -d)
cleanup() { kill "$vorlane_pid" 2>/dev/null; rm -rf "$elsewhere" "$prefix" "${work:-}"; }

report_codes() { # the 13 codes of the texture report, one line
  grep -E '^	texture [a-z0-9]+\.tga : [0-9]+$' "$vorlane_out" | sed -E 's/.* : //' | tr '\n' ' '
}

run_and_quit() { # starts the given command in $elsewhere, waits for its report, quits with Escape
  start_vorlane_in "$elsewhere" "$@"
  trap cleanup EXIT
  find_window
  wait_for_output '^	texture water\.tga : [0-9]+$'
  press Escape
  wait_for_exit 30
  [ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
}

zeros="0 0 0 0 0 0 0 0 0 0 0 0 0 "
thirteens="13 13 13 13 13 13 13 13 13 13 13 13 13 "

run_and_quit "$vorlane"
[ "$(report_codes)" = "$zeros" ] || fail "started from elsewhere, the report reads: $(report_codes)"
[ ! -s "$vorlane_err" ] || fail "unexpected standard error: $(cat "$vorlane_err")"

run_and_quit "$vorlane" --textures "$elsewhere/absent"
[ "$(report_codes)" = "$thirteens" ] || fail "with a missing folder, the report reads: $(report_codes)"
[ "$(grep -c 'texture' "$vorlane_out")" -eq 14 ] || fail "the report no longer has its 14 lines"
expected="vorlane: no texture folder found (searched: $elsewhere/absent)"
[ "$(cat "$vorlane_err")" = "$expected" ] || fail "standard error: '$(cat "$vorlane_err")', expected '$expected'"

# What the install holds is the package tests' business; here it only has to run from anywhere. The install record
# is this test's own, not the developer's.
VORLANE_INSTALL_RECORD="$prefix.record" cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
rm -f "$prefix.record"

run_and_quit "$prefix/bin/vorlane"
[ "$(report_codes)" = "$zeros" ] || fail "the installed copy reads: $(report_codes)"
[ ! -s "$vorlane_err" ] || fail "standard error of the installed copy: $(cat "$vorlane_err")"

# A copy with nothing beside it: the help panel still shows, and nothing is said about the font.
mkdir "$elsewhere/copy"
cp "$vorlane" "$elsewhere/copy/vorlane"
start_vorlane_in "$elsewhere" "$elsewhere/copy/vorlane" --textures "$build/textures"
trap cleanup EXIT
find_window
wait_for_output '^	texture water\.tga : [0-9]+$'
wait_until_still
calm_view=$(view_sample)
press F1
wait_for_new_view "$calm_view"
# The first Escape closes the panel, the second ends the program.
press Escape
wait_for_view "$calm_view" "Escape did not close the help panel"
press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended the copied program with status $exit_status"
[ ! -s "$vorlane_err" ] || fail "standard error of the copied program: $(cat "$vorlane_err")"

echo "run from anywhere: textures found beside the program and in the install, a missing folder reported, the" \
  "help of a copied program drawn with the system's font"
