#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix given: the Windows build's cross-compiling emulator.
# Usage: wine_run.sh PREFIX PROGRAM.exe [ARGUMENT]...
# The first run creates PREFIX (about 15 s). The wine server and the services wineboot starts outlive the program:
# started here with no output of their own, they never hold the caller's pipes open (ctest would wait for them until
# its timeout). Wine's desktop belongs to the X display it started on: a run on another display restarts the server.
set -u
prefix=${1:?usage: wine_run.sh PREFIX PROGRAM.exe [ARGUMENT]...}
shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# Debian installs the launchers outside PATH.
PATH=$PATH:/usr/lib/wine
if ! command -v wine64 >/dev/null || ! command -v wineserver >/dev/null; then
  echo "wine_run.sh: wine64 not found; bash scripts/setup.sh windows installs it" >&2
  exit 127
fi

# What outlives this script must not hold the lock either.
start_server() { # 0 when a new server started, 1 when one was already running
  wineserver -p60 </dev/null >/dev/null 2>&1 9>&-
}

mkdir -p "$prefix" || exit 1
display_file=$prefix/.vorlane-display
{
  flock 9
  if start_server; then
    fresh=1
  elif [ "$(cat "$display_file" 2>/dev/null)" != "${DISPLAY:-}" ]; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    start_server
    fresh=1
  else
    fresh=0
  fi
  if [ "$fresh" -eq 1 ]; then
    wine64 wineboot </dev/null >/dev/null 2>&1 9>&-
    printf '%s\n' "${DISPLAY:-}" >"$display_file"
  fi
} 9>"$prefix.lock"
exec wine64 "$@"
