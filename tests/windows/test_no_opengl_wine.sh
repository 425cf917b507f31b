#!/usr/bin/env bash
# An X server without OpenGL (GLX) under Wine: no pixel format, the same message as on Linux on standard error,
# nothing on standard output, status 1.
# Usage: test_no_opengl_wine.sh PROGRAM (a command that starts the program under Wine)
set -u
vorlane=${1:?usage: test_no_opengl_wine.sh PROGRAM}
work=$(mktemp -d)
fail() { echo "FAILED: $*" >&2; exit 1; }

. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb -extension GLX || fail "Xvfb without GLX did not start"
trap 'stop_xvfb; rm -rf "$work"' EXIT

timeout 120 "$vorlane" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "status $status instead of 1: $(cat "$work/err")"
grep -q "^Vorlane : impossible de creer la fenetre OpenGL (Win32 : ChoosePixelFormat)\.$" "$work/err" ||
  fail "no message about the OpenGL window: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "standard output is not empty: $(head -n 3 "$work/out")"
echo "X server without OpenGL under Wine: the message and status 1"
