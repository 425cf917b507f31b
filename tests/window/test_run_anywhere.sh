#!/usr/bin/env bash
# Started from a folder without textures/, the program finds the ones beside it (13 lines of 0); a --textures folder
# that does not exist gives 13 lines of 13 and one standard error line naming it; an installed copy
# (cmake --install into a temporary prefix) finds its own, and its font, from any folder.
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
  [ "$exit_status" -eq 0 ] || fail "Echap termine avec le statut $exit_status"
}

zeros="0 0 0 0 0 0 0 0 0 0 0 0 0 "
thirteens="13 13 13 13 13 13 13 13 13 13 13 13 13 "

run_and_quit "$vorlane"
[ "$(report_codes)" = "$zeros" ] || fail "lance d'ailleurs, le rapport lit : $(report_codes)"
[ ! -s "$vorlane_err" ] || fail "sortie d'erreur inattendue : $(cat "$vorlane_err")"

run_and_quit "$vorlane" --textures "$elsewhere/absent"
[ "$(report_codes)" = "$thirteens" ] || fail "avec un dossier absent, le rapport lit : $(report_codes)"
[ "$(grep -c 'texture' "$vorlane_out")" -eq 14 ] || fail "le rapport n'a plus ses 14 lignes"
expected="vorlane: no texture folder found (searched: $elsewhere/absent)"
[ "$(cat "$vorlane_err")" = "$expected" ] || fail "sortie d'erreur : '$(cat "$vorlane_err")', attendu '$expected'"

# What the install holds is the package tests' business; here it only has to run from anywhere. The install record
# is this test's own, not the developer's.
VORLANE_INSTALL_RECORD="$prefix.record" cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install a echoue"
rm -f "$prefix.record"

run_and_quit "$prefix/bin/vorlane"
[ "$(report_codes)" = "$zeros" ] || fail "la copie installee lit : $(report_codes)"
[ ! -s "$vorlane_err" ] || fail "sortie d'erreur de la copie installee : $(cat "$vorlane_err")"

echo "lance de n'importe ou : textures trouvees a cote du programme et dans l'installation, absence signalee"
