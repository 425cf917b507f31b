#!/usr/bin/env bash
# An X server without OpenGL (GLX) support: one message on standard error, nothing on standard output, status 1.
set -u
vorlane=${1:?usage: test_no_opengl_window.sh path/to/vorlane}
work=$(mktemp -d)
fail() { echo "FAILED: $*" >&2; exit 1; }

# A private server on a free display number, with GLX switched off.
. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb -extension GLX || fail "Xvfb without GLX did not start"
trap 'stop_xvfb; rm -rf "$work"' EXIT

timeout 60 "$vorlane" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "status $status instead of 1: $(cat "$work/err")"
grep -qE "^vorlane: cannot create the OpenGL window \((GLFW|Win32): " "$work/err" || fail "no error message: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "standard output is not empty: $(head -n 3 "$work/out")"
echo "X server without OpenGL: message and status 1"
