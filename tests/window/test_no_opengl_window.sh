#!/usr/bin/env bash
# An X server without OpenGL (GLX) support: one message on standard error, nothing on standard output, status 1.
set -u
vorlane=${1:?usage: test_no_opengl_window.sh path/to/vorlane}
work=$(mktemp -d)
fail() { echo "ECHEC : $*" >&2; exit 1; }

# A private server on a free display number, with GLX switched off.
. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb -extension GLX || fail "Xvfb sans GLX n'a pas demarre"
trap 'stop_xvfb; rm -rf "$work"' EXIT

timeout 60 "$vorlane" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "statut $status au lieu de 1 : $(cat "$work/err")"
grep -qE "^vorlane: cannot create the OpenGL window \((GLFW|Win32): " "$work/err" || fail "message d'erreur absent : $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "la sortie standard n'est pas vide : $(head -n 3 "$work/out")"
echo "serveur X sans OpenGL : message et statut 1"
