# Starts a private Xvfb on a free display number. Sourced by .ci/run, scripts/test.sh and the window tests.

display_answers() { # 0 when DISPLAY names an X server that answers
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

start_xvfb() { # starts Xvfb with any extra arguments given; exports DISPLAY, sets xvfb_pid; 1 if it did not start
  local number_file number=""
  number_file=$(mktemp) || return 1
  # -displayfd: the server takes the first free number itself and writes it once it accepts clients, so
  # servers started side by side never race for a number and no polling is needed. -noreset: the server
  # would otherwise reset whenever its last client leaves, and a client arriving during that reset fails.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  local deadline=$((SECONDS + 60))
  until [ -n "$number" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
      stop_xvfb
      rm -f "$number_file"
      return 1
    fi
    sleep 0.1
    read -r number <"$number_file"
  done
  rm -f "$number_file"
  export DISPLAY=":$number"
}

stop_xvfb() { # ends the server start_xvfb started, if any
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}
