#!/usr/bin/env bash
# The tools' arguments: each bad one is named in a clear message with status 2, the limits are in -h, and output
# that could not be written (a full disk, an image in a missing folder) gives status 1.
set -u
. "$(dirname "$0")/tools_lib.sh"
render_frames=${1:?usage: test_tool_arguments.sh render_frames bench}
bench=${2:?usage: test_tool_arguments.sh render_frames bench}

expect() { # $1: the status expected; $2: text its standard error must hold (empty: any); then the command
  local want=$1 text=$2
  shift 2
  run_tool "$@"
  [ "$status" -eq "$want" ] || fail "$* : statut $status au lieu de $want : $err"
  [ -z "$text" ] || grep -qF -- "$text" <<<"$err" || fail "$* : le message ne contient pas \"$text\" : $err"
}

repeat_range="le nombre de repetitions N de NOM*N doit etre un entier de 1 a 1000000"
expect 2 "etape 'Up*999999999' : $repeat_range" "$render_frames" 'Up*999999999'
expect 2 "etape 'Up*1000001' : $repeat_range" "$render_frames" 'Up*1000001'
expect 2 "etape 'idle*0' : $repeat_range" "$render_frames" 'idle*0'
expect 2 "etape 'Up*-3' : $repeat_range" "$render_frames" 'Up*-3'
expect 2 "etape 'Up*3x' : $repeat_range" "$render_frames" 'Up*3x'
expect 2 "etape 'Up*' : $repeat_range" "$render_frames" 'Up*'
expect 2 "etape inconnue : 'Upp*3'" "$render_frames" 'Upp*3'
expect 2 "etape inconnue : 'Escape'" "$render_frames" Escape
expect 2 "shot= attend un nom de fichier" "$render_frames" shot=
expect 2 "l'option -C attend une valeur" "$render_frames" Up -C
expect 2 "l'option -o attend une valeur" "$render_frames" -o
expect 2 "option inconnue : -x" "$render_frames" -x
expect 2 "Usage : render_frames" "$render_frames"
expect 0 "" "$render_frames" -h
grep -qF "N de 1 a 1000000" <<<"$out" || fail "render_frames -h ne donne pas la limite des repetitions : $out"

frames_range="-n attend un nombre entier d'images de 1 a 100000"
for value in 1e9 3abc 0 -5 100001 99999999999999999999 ' 3' '+3' ''; do
  expect 2 "$frames_range, pas '$value'" "$bench" -n "$value"
done
expect 2 "l'option -n attend une valeur" "$bench" -n
expect 2 "l'option -C attend une valeur" "$bench" -v -C
expect 2 "argument inconnu : -x" "$bench" -x
expect 0 "" "$bench" -h
grep -qF "de 1 a 100000 " <<<"$out" || fail "bench -h ne donne pas la limite de -n : $out"

# Output that could not be written: standard output or an image on a full disk, an image in a missing folder.
full_disk=1 expect 1 "impossible d'ecrire la sortie standard" "$render_frames" Up
full_disk=1 expect 1 "impossible d'ecrire la sortie standard" "$render_frames" -h
full_disk=1 expect 1 "impossible d'ecrire la sortie standard" "$bench" -n 1
full_disk=1 expect 1 "impossible d'ecrire la sortie standard" "$bench" -h
expect 1 "impossible d'ecrire l'image $scratch/absent/image.png" "$render_frames" "shot=$scratch/absent/image.png"
full_disk=1 expect 1 "impossible d'ecrire l'image $scratch/full.png" "$render_frames" Up -o "$scratch/full.png"

# The same runs with somewhere to write succeed.
expect 0 "" "$render_frames" 'Up*2' "shot=$scratch/image.png"
[ -s "$scratch/image.png" ] || fail "render_frames n'a pas ecrit l'image"
expect 0 "" "$bench" -n 1
grep -q '^Objectifs' <<<"$out" || fail "bench -n 1 n'a pas imprime ses resultats : $out"
echo "outils : arguments stricts, limites dans -h, sorties impossibles en statut 1"
