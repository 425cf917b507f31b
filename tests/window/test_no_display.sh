#!/usr/bin/env bash
# Without a reachable X display the program says so in one line on standard error and ends with status 1.
set -u
vorlane=${1:?usage: test_no_display.sh path/to/vorlane}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "ECHEC : $*" >&2; exit 1; }

check_refused() { # $1: what DISPLAY is made of; runs vorlane with the environment after it
  local label=$1
  shift
  timeout 60 env "$@" "$vorlane" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" -eq 1 ] || fail "$label : statut $status au lieu de 1"
  grep -q "^vorlane: no graphical display is reachable: " "$work/err" || fail "$label : message d'erreur absent : $(cat "$work/err")"
  grep -q "must name a reachable X display, for example DISPLAY=:0$" "$work/err" || fail "$label : le message ne dit pas quoi faire : $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$label : plus d'une ligne sur la sortie d'erreur : $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$label : la sortie standard n'est pas vide : $(cat "$work/out")"
}

check_refused "DISPLAY absente" -u DISPLAY -u WAYLAND_DISPLAY
check_refused "DISPLAY vide" -u WAYLAND_DISPLAY DISPLAY=
# A display number no server holds on this machine.
number=1234
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
check_refused "DISPLAY sans serveur" -u WAYLAND_DISPLAY DISPLAY=":$number"
grep -q "\":$number\"" "$work/err" || fail "le message ne nomme pas l'affichage injoignable : $(cat "$work/err")"
echo "sans affichage : message et statut 1"
