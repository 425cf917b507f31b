#!/usr/bin/env bash
# The command line of the real binary: --help and --version answer on standard output with status 0; every refused
# form gives one line saying what is wrong plus the usage on standard error, status 2, and opens no window.
# None of this needs a display, so DISPLAY is unset on purpose.
set -u
. "$(dirname "$0")/window_lib.sh"
vorlane=${1:?usage: test_command_line.sh path/to/vorlane}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY

run() { # runs vorlane with the given options; sets status, out, err
  timeout 60 env -u DISPLAY "$vorlane" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

run --help
[ "$status" -eq 0 ] || fail "--help : statut $status"
[ "$(head -n 1 "$work/out")" = "Usage : vorlane [OPTION]..." ] || fail "--help : pas d'usage sur la sortie standard : $out"
for option in --textures --size --fullscreen --tour-speed --help --version F11 F12; do
  grep -q -- "$option" "$work/out" || fail "--help ne mentionne pas $option"
done
[ -z "$err" ] || fail "--help ecrit sur la sortie d'erreur : $err"
usage=$out

run -h
[ "$status" -eq 0 ] && [ "$out" = "$usage" ] || fail "-h ne donne pas la meme aide que --help"

run --version
[ "$status" -eq 0 ] || fail "--version : statut $status"
[ "$out" = "Vorlane v1.0" ] || fail "--version affiche '$out'"
[ -z "$err" ] || fail "--version ecrit sur la sortie d'erreur : $err"

# Each refused form with the start of the line that must explain it.
while IFS='|' read -r options reason; do
  # shellcheck disable=SC2086 # the options are split on purpose
  run $options
  [ "$status" -eq 2 ] || fail "'$options' : statut $status au lieu de 2"
  [ -z "$out" ] || fail "'$options' : sortie standard non vide : $out"
  first=$(head -n 1 "$work/err")
  [ "${first#"vorlane : $reason"}" != "$first" ] || fail "'$options' : la premiere ligne est '$first', attendu 'vorlane : $reason...'"
  [ "$(tail -n +2 "$work/err")" = "$usage" ] || fail "'$options' : l'usage ne suit pas le message"
done <<'CASES'
--bogus|option inconnue : --bogus
extra|argument inattendu : 'extra'
--size|l'option --size attend une valeur
--size 800|taille incorrecte : '800'
--size 10x10|taille hors limites : '10x10'
--size=800x600x1|taille incorrecte : '800x600x1'
--tour-speed -3|vitesse de visite incorrecte : '-3'
--tour-speed 1e9|vitesse de visite incorrecte : '1e9'
--tour-speed 5000|vitesse de visite hors limites : '5000'
--textures|l'option --textures attend une valeur
--fullscreen=oui|l'option --fullscreen ne prend pas de valeur
--version --nope|option inconnue : --nope
CASES

echo "ligne de commande : --help, --version et 12 formes refusees avec statut 2"
