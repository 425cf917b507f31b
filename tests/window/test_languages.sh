#!/usr/bin/env bash
# The program's own messages follow the locale as GNU programs do (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; English
# where no catalogue matches), while the console transcript (banner, texture report, toggle lines) stays byte for
# byte the same in every locale. Needs the fr_FR.UTF-8 and de_DE.UTF-8 locales (scripts/setup.sh test makes them).
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_languages.sh path/to/vorlane}
need_display
for name in fr_FR de_DE; do
  locale -a | grep -qix "$name\.utf-\?8" || fail "locale $name.UTF-8 missing: run scripts/setup.sh test"
done
results=$(mktemp -d)
cleanup() { kill "${vorlane_pid:-}" 2>/dev/null; rm -rf "$results" "${work:-}"; }
trap cleanup EXIT

in_locale() { # runs the command after the locale variables given, with every other locale variable unset
  local settings=()
  while [ $# -gt 0 ] && [[ "$1" == *=* ]]; do settings+=("$1"); shift; done
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LC_CTYPE -u LANG "${settings[@]}" "$@"
}

# A command-line error and a window failure, in each way of choosing the language.
while IFS='|' read -r language settings; do
  # shellcheck disable=SC2086 # the settings are split on purpose
  err=$(in_locale $settings timeout 60 "$vorlane" --bogus 2>&1 >/dev/null)
  [ "$err" = "$(bogus_option_error "$language")" ] || fail "$settings: '$err' instead of the $language message"
done < <(language_cases)
# The French help and version texts: French, and no line past 79 characters.
for option in --help --version; do
  text=$(in_locale LC_ALL=fr_FR.UTF-8 timeout 60 "$vorlane" "$option")
  long=$(python3 -c 'import sys; print("\n".join(l for l in sys.stdin.read().splitlines() if len(l) > 79))' <<<"$text")
  [ -z "$long" ] || fail "French $option: lines longer than 79 characters: $long"
done
grep -q "^Ceci est un logiciel libre" <<<"$text" || fail "--version is not in French: $text"
[ "$(in_locale LC_ALL=fr_FR.UTF-8 "$vorlane" --help | head -n 1)" = "Usage : vorlane [OPTION]..." ] ||
  fail "--help is not in French"
err=$(in_locale LC_ALL=fr_FR.UTF-8 timeout 60 env -u DISPLAY "$vorlane" 2>&1 >/dev/null)
[ "$err" = "vorlane: aucun affichage graphique n'est accessible : la variable DISPLAY n'est pas définie ; elle doit nommer un affichage X joignable, par exemple DISPLAY=:0" ] ||
  fail "no display in French: '$err'"

# A texture folder with one file missing and one compressed, then the shadow switch, in three locales.
folder="$results/textures"
cp -r textures "$folder" || fail "no textures/ folder in the build folder"
rm "$folder/water.tga"
printf '\0\0\012\0\0\0\0\0\0\0\0\0\002\0\002\0\030\0' >"$folder/ciel.tga"
for locale_name in fr_FR.UTF-8 C de_DE.UTF-8; do
  # env replaces itself with vorlane: the process found by its id is the program's.
  start_vorlane env -u LANGUAGE -u LC_MESSAGES -u LC_CTYPE -u LANG LC_ALL=$locale_name "$vorlane" --textures "$folder"
  find_window
  wait_for_output '^	texture water\.tga : [0-9]+$'
  press g
  wait_for_output '^Ombre active \? : 0$'
  press Escape
  wait_for_exit 30
  [ "$exit_status" -eq 0 ] || fail "$locale_name: Escape ended with status $exit_status"
  cp "$vorlane_out" "$results/out.$locale_name"
  cp "$vorlane_err" "$results/err.$locale_name"
done

for locale_name in fr_FR.UTF-8 de_DE.UTF-8; do
  cmp -s "$results/out.C" "$results/out.$locale_name" ||
    fail "the console transcript differs under $locale_name: $(diff "$results/out.C" "$results/out.$locale_name")"
done
grep -q '^Chargement des textures :$' "$results/out.C" && grep -qx '	texture ciel.tga : 14' "$results/out.C" &&
  grep -qx '	texture water.tga : 13' "$results/out.C" || fail "unexpected report: $(cat "$results/out.C")"

english_err="vorlane: $folder/ciel.tga: compressed TGA images are not supported
vorlane: water.tga: not found in $folder"
french_err="vorlane: $folder/ciel.tga : les images TGA compressées ne sont pas prises en charge
vorlane: water.tga : introuvable dans $folder"
[ "$(cat "$results/err.C")" = "$english_err" ] || fail "C: standard error holds '$(cat "$results/err.C")'"
[ "$(cat "$results/err.de_DE.UTF-8")" = "$english_err" ] || fail "de_DE: standard error holds '$(cat "$results/err.de_DE.UTF-8")'"
[ "$(cat "$results/err.fr_FR.UTF-8")" = "$french_err" ] || fail "fr_FR: standard error holds '$(cat "$results/err.fr_FR.UTF-8")'"

echo "languages: own messages in French, English, English; the console transcript identical in all three"
