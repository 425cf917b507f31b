# Shared steps of the window tests: the X display, a running vorlane, its window, its output and its end.
# Sourced by tests/window/test_*.sh; each script gets the vorlane binary as argument 1 and runs in the build folder.

window_lib_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd) # also holds png_file.py, the scripts' PNG reader

fail() { # prints the reason and ends the test as failed
  echo "FAILED: $*" >&2
  [ -n "${vorlane_pid:-}" ] && kill "$vorlane_pid" 2>/dev/null
  exit 1
}

need_display() { # the window tests run only on the X display they are given
  [ -n "${DISPLAY:-}" ] || fail "DISPLAY is not set: start an X server (for example Xvfb :99) and export DISPLAY"
  xdpyinfo >/dev/null 2>&1 || fail "the X display $DISPLAY does not answer"
}

start_vorlane() { # starts $1 with the options after it in the background; sets vorlane_pid, vorlane_out, vorlane_err
  work=$(mktemp -d)
  trap 'kill "$vorlane_pid" 2>/dev/null; rm -rf "$work"' EXIT
  vorlane_out="$work/stdout"
  vorlane_err="$work/stderr"
  "$@" >"$vorlane_out" 2>"$vorlane_err" &
  vorlane_pid=$!
}

start_vorlane_in() { # start_vorlane with folder $1 as vorlane's working folder; the script stays where it is
  local here=$PWD
  cd "$1" || fail "folder $1 not found"
  shift
  start_vorlane "$@"
  cd "$here" || fail "folder $here not found"
}

png_size() { # prints WIDTHxHEIGHT of the PNG file $1, or "not a PNG"
  python3 - "$1" <<'PY'
import struct, sys
head = open(sys.argv[1], "rb").read(24)
print("%dx%d" % struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else "not a PNG")
PY
}

find_window() { # waits for the mapped "Vorlane" window of vorlane_pid; sets window_id
  local deadline=$((SECONDS + 30))
  window_id=""
  while [ -z "$window_id" ]; do
    kill -0 "$vorlane_pid" 2>/dev/null || fail "vorlane ended before opening its window: $(cat "$vorlane_err")"
    [ $SECONDS -lt $deadline ] || fail "no \"Vorlane\" window visible after 30 s"
    window_id=$(xdotool search --onlyvisible --pid "$vorlane_pid" --name '^Vorlane$' 2>/dev/null | head -n 1)
    [ -n "$window_id" ] || sleep 0.1
  done
}

drawing_area() { # prints "X Y WIDTH HEIGHT" of the window's drawing area on the screen
  local info
  info=$(xwininfo -id "$window_id")
  field() { sed -nE "s/^ *$1: *(-?[0-9]+).*/\1/p" <<<"$info"; }
  echo "$(field 'Absolute upper-left X') $(field 'Absolute upper-left Y') $(field Width) $(field Height)"
}

wait_for_output() { # waits at most ${2:-30} seconds until standard output holds a line matching the extended regex $1
  local deadline=$((SECONDS + ${2:-30}))
  until grep -qE "$1" "$vorlane_out"; do
    [ $SECONDS -lt $deadline ] || fail "the line /$1/ did not appear on standard output"
    sleep 0.1
  done
}

wait_for_exit() { # waits at most ${1:-30} seconds for vorlane to end; sets exit_status
  local deadline=$((SECONDS + ${1:-30}))
  while kill -0 "$vorlane_pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "vorlane still running after ${1:-30} s"
    sleep 0.1
  done
  wait "$vorlane_pid"
  exit_status=$?
  vorlane_pid=""
}

press() { # types the xdotool key names given, to the focused vorlane window
  xdotool windowfocus --sync "$window_id" || fail "cannot give the window the focus"
  xdotool key --delay 50 "$@"
}

close_window() { # asks the window to close as a window manager would: WM_DELETE_WINDOW
  python3 - "$window_id" <<'PY' || fail "cannot send WM_DELETE_WINDOW"
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
ok = x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
sys.exit(0 if ok else 1)
PY
}

cpu_ticks() { # user plus system CPU time of vorlane so far, in clock ticks
  # The command name may hold spaces: fields are counted after its closing parenthesis.
  sed -E 's/^.*\) //' "/proc/$vorlane_pid/stat" | awk '{print $12 + $13}'
}

window_pixels() { # prints "r g b" for each pair of window coordinates given (x right, y down from the top-left)
  PYTHONPATH="$window_lib_folder" python3 - "$window_id" "$@" <<'PY' || fail "cannot read the window's pixels"
import sys
from x11_pixels import open_display, rectangle, rgb
display = open_display()
coordinates = [int(value) for value in sys.argv[2:]]
for x, y in zip(coordinates[0::2], coordinates[1::2]):
    print(*rgb(rectangle(display, int(sys.argv[1]), x, y, 1, 1)[0][0]))
PY
}

view_points() { # a 6 x 6 grid of points across the drawing area, clear of the overlay's hint (top left) and of its
                # notices (bottom) in a 500 x 500 window
  local x y
  for y in 40 120 200 280 360 400; do
    for x in 40 120 200 280 360 440; do echo "$x $y"; done
  done
}

view_sample() { # a fingerprint of the picture: the colours at the view_points
  # shellcheck disable=SC2046
  window_pixels $(view_points) | tr '\n' ' '
}

region_sample() { # a fingerprint of the rectangle $1,$2 to $3,$4 (window pixels, corners included): every 4th pixel
  PYTHONPATH="$window_lib_folder" python3 - "$window_id" "$@" <<'PY' || fail "cannot read the window's pixels"
import sys
from x11_pixels import open_display, rectangle, rgb
x0, y0, x1, y1 = (int(value) for value in sys.argv[2:6])
rows = rectangle(open_display(), int(sys.argv[1]), x0, y0, x1 - x0 + 1, y1 - y0 + 1, 4)
print(" ".join("%d %d %d" % rgb(pixel) for row in rows for pixel in row))
PY
}

wait_for_region() { # waits at most 30 s until region_sample $1 (quoted "x0 y0 x1 y1") differs from $2 ($3 = "same": equals it)
  local deadline=$((SECONDS + 30)) sample
  while :; do
    # shellcheck disable=SC2086
    sample=$(region_sample $1)
    if [ "${3:-}" = same ]; then [ "$sample" = "$2" ] && return; else [ "$sample" != "$2" ] && return; fi
    [ $SECONDS -lt $deadline ] || fail "the region $1 did not change as expected within 30 s"
    sleep 0.1
  done
}

watch_region() { # watches the rectangle "x0 y0 x1 y1" $1 from now on: its picture now is its calm one
  # A notice stays 2 s: one process polling the window sees it come and go even on a busy machine, where a new
  # process per sample could start after it had gone.
  region_watch_out=$(mktemp)
  # shellcheck disable=SC2086
  PYTHONPATH="$window_lib_folder" python3 - "$window_id" $1 >"$region_watch_out" <<'PY' &
import sys, time
from x11_pixels import open_display, rectangle
display = open_display()
window = int(sys.argv[1])
x0, y0, x1, y1 = (int(value) for value in sys.argv[2:6])

def sample():  # every 4th pixel of every 4th row
    return rectangle(display, window, x0, y0, x1 - x0 + 1, y1 - y0 + 1, 4)

calm = sample()
print("watching", flush=True)
deadline = time.monotonic() + 30
shown = False
while time.monotonic() < deadline:
    now = sample()
    if not shown and now != calm:
        shown = True
        print("shown", flush=True)
    elif shown and now == calm:
        print("gone", flush=True)
        sys.exit(0)
    time.sleep(0.05)
sys.exit(1)
PY
  region_watch_pid=$!
  local deadline=$((SECONDS + 30))
  until grep -q '^watching$' "$region_watch_out"; do
    kill -0 "$region_watch_pid" 2>/dev/null || fail "cannot watch the region $1"
    [ $SECONDS -lt $deadline ] || fail "cannot watch the region $1"
    sleep 0.05
  done
}

wait_for_region_to_show_and_go() { # waits for the watch_region watcher to see its region change and come back (30 s)
  wait "$region_watch_pid"
  local status=$? seen
  seen=$(tr '\n' ' ' <"$region_watch_out")
  rm -f "$region_watch_out"
  [ "$status" -eq 0 ] || fail "the watched region did not change and come back within 30 s (saw: $seen)"
}

png_pixels() { # prints "r g b" of PNG file $1 at each pair of coordinates after it (x right, y down from the top-left)
  PYTHONPATH="$window_lib_folder" python3 - "$@" <<'PY' || fail "cannot read the pixels of $1"
import sys
from png_file import read_png
width, height, rows = read_png(sys.argv[1])
points = [int(v) for v in sys.argv[2:]]
for x, y in zip(points[0::2], points[1::2]):
    print(*rows[y][3 * x:3 * x + 3])
PY
}

png_view_sample() { # view_sample's fingerprint, read from the PNG file $1
  # shellcheck disable=SC2046
  png_pixels "$1" $(view_points) | tr '\n' ' '
}

wait_for_new_view() { # waits at most ${2:-30} seconds until the picture differs from the fingerprint $1
  local deadline=$((SECONDS + ${2:-30}))
  until [ "$(view_sample)" != "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "the picture did not change in ${2:-30} s"
    sleep 0.1
  done
}

wait_for_view() { # waits at most 30 seconds until the picture is the fingerprint $1 again; $2: why it should be
  local deadline=$((SECONDS + 30))
  until [ "$(view_sample)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "$2"
    sleep 0.1
  done
}

time_tour_pass() { # space starts the tour; waits for its first whole pass, sets pass_seconds, fails when far from 11 s
  local tab=$'\t' started
  # The clock starts before the key is sent, so the pass measured is never shorter than the pass played.
  started=$(date +%s.%N)
  press space
  wait_for_output "^${tab}Changement d'animation : 0$" 30
  # No key is pressed from here on: the idle handler alone must play a whole pass of 90 steps, at 8 a second.
  wait_for_output "^${tab}Changement d'animation : 1$" 120
  pass_seconds=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  # Paced by a clock that takes every due step, a pass cannot be much quicker than 11.25 s; a slow machine only
  # makes it late, hence the wide upper bound.
  awk -v p="$pass_seconds" 'BEGIN { exit !(p >= 6 && p <= 60) }' ||
    fail "a tour pass took $pass_seconds s instead of about 11"
}

toggle_lines() { # the collision switch lines printed so far
  grep -cF 'Collision activees? : ' "$vorlane_out"
}

barrier() { # presses ${1:-f} (the collision switch) twice and waits for both its lines: keys and pointer events are
            # handled in order, so everything sent before has then been handled, however busy the machine.
            # Collision ends as it was; the picture does not change.
  local round expected deadline
  for round in 1 2; do
    expected=$(($(toggle_lines) + 1))
    deadline=$((SECONDS + 30))
    press "${1:-f}"
    until [ "$(toggle_lines)" -ge "$expected" ]; do
      [ $SECONDS -lt $deadline ] || fail "'${1:-f}' n'a pas repondu en 30 s"
      sleep 0.1
    done
  done
}

wait_until_still() { # waits at most 30 seconds until vorlane has used no CPU for a whole second: the frame under way
                     # is finished, whatever the load; a loop that never rests fails here
  local deadline=$((SECONDS + 30)) before
  before=$(cpu_ticks)
  sleep 1
  until [ "$(cpu_ticks)" -eq "$before" ]; do
    [ $SECONDS -lt $deadline ] || fail "vorlane still uses the processor after 30 s without an event"
    before=$(cpu_ticks)
    sleep 1
  done
}

overlay_quiet_seconds=4 # longer than anything the overlay times: the F1 hint (3 s) and a notice (2 s)

wait_until_asleep() { # waits at most 60 s until the loop has not woken for overlay_quiet_seconds: the hint and every
                      # notice are gone, their repaints drawn, and no repaint is scheduled
  local deadline=$((SECONDS + 60)) before
  before=$(wake_ups)
  sleep "$overlay_quiet_seconds"
  until [ "$(wake_ups)" -eq "$before" ]; do
    [ $SECONDS -lt $deadline ] || fail "the loop still wakes up after 60 s without an event"
    before=$(wake_ups)
    sleep "$overlay_quiet_seconds"
  done
}

wake_ups() { # how many times the event loop's thread has gone to sleep so far: one per wake-up
  # Only the main thread's voluntary switches: other threads and preemption by a busy machine do not count.
  awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$vorlane_pid/status"
}

language_cases() { # "LANGUAGE|SETTINGS" lines: the locale settings given, the language the program's own messages
                   # must then be in, as gettext chooses (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG; English where no
                   # catalogue matches)
  cat <<'CASES'
fr|LC_ALL=fr_FR.UTF-8
fr|LANG=fr_FR.UTF-8
fr|LC_MESSAGES=fr_FR.UTF-8 LANG=de_DE.UTF-8
fr|LC_ALL=de_DE.UTF-8 LANGUAGE=de:fr
fr|LANG=C.UTF-8 LANGUAGE=fr
en|LC_ALL=C
en|LC_ALL=C LANGUAGE=fr
en|LC_ALL=de_DE.UTF-8
en|LANG=de_DE.UTF-8 LANGUAGE=de
en|LC_ALL=fr_FR.UTF-8 LANGUAGE=en
CASES
}

bogus_option_error() { # what standard error must hold after --bogus, in language $1 (fr or en)
  if [ "$1" = fr ]; then
    printf '%s\n%s' "vorlane: option non reconnue « --bogus »" "Saisissez « vorlane --help » pour plus d'informations."
  else
    printf '%s\n%s' "vorlane: unrecognized option '--bogus'" "Try 'vorlane --help' for more information."
  fi
}
