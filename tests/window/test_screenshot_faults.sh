#!/usr/bin/env bash
# F12 under faults: past a file-size limit (0 and 10 blocks), on a full file system, in a read-only folder, in a
# folder too long and in /proc the program says why, leaves no file, folder or temporary file, and goes on; once the
# fault is gone the next F12 saves.
set -u
. "$(dirname "$0")/window_lib.sh"
. "$(dirname "$0")/screenshot_lib.sh"
vorlane=${1:?usage: test_screenshot_faults.sh path/to/vorlane}
need_display
shots=$(mktemp -d)
cleanup() { kill "$vorlane_pid" 2>/dev/null; rm -rf "$shots" "${work:-}"; }

ready() { # waits for vorlane's window and banner
  trap cleanup EXIT
  find_window
  wait_for_output '^-{55}$'
}

expect_failure() { # presses F12 and waits for failure line number $1, which must read "... not saved: $2"
  press F12
  wait_for_count failed_lines "$1" "failure lines"
  [ "$(grep '^vorlane: screenshot not saved: ' "$vorlane_err" | sed -n "${1}p")" = "vorlane: screenshot not saved: $2" ] ||
    fail "unexpected failure line: $(grep '^vorlane: ' "$vorlane_err" | tail -n 1)"
  kill -0 "$vorlane_pid" 2>/dev/null || fail "vorlane ended after a failed screenshot"
  [ "$(saved_lines)" -eq 0 ] || fail "a screenshot was announced as saved: $(saved_paths)"
}

expect_saved() { # presses F12 and waits for the first saved line; its file, seen under root $1, must be a frame
  press F12
  wait_for_count saved_lines 1 "saved lines"
  local path
  path=$(saved_paths)
  [ "$(png_size "$1$path")" = 500x500 ] || fail "$path: $(png_size "$1$path") instead of a 500x500 PNG"
}

end_vorlane() {
  press Escape
  wait_for_exit 30
  [ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
}

# File-size limit: nothing fits under 0 blocks, and 10 blocks (10,240 bytes) hold far less than a frame's PNG.
for blocks in 0 10; do
  start_vorlane_limited "$blocks" "$vorlane" --screenshot-dir "$shots"
  ready
  expect_failure 1 "cannot write in $shots: the file size limit was reached"
  [ -z "$(entries "$shots")" ] || fail "left after a failure under $blocks blocks: $(entries "$shots")"
  prlimit --pid "$vorlane_pid" --fsize="$(fsize_bytes):$(fsize_bytes)" || fail "cannot lift the file-size limit"
  expect_saved ""
  [ "$(entries "$shots")" = "$(basename "$(saved_paths)")" ] || fail "files besides the screenshot: $(entries "$shots")"
  end_vorlane
  rm -f "$shots"/*.png
done

# A full file system: then room is made and the next press saves.
fs=$(mktemp -d)
start_vorlane_on_tmpfs size=4m "$fs" full "$vorlane" --screenshot-dir "$fs"
ready
inside=/proc/$vorlane_pid/root
[ -s "$inside$fs/filler" ] || fail "the private file system was not filled"
expect_failure 1 "cannot write in $fs: no space left on the device"
[ "$(entries "$inside$fs")" = filler ] || fail "left on the full file system: $(entries "$inside$fs")"
rm "$inside$fs/filler"
expect_saved "$inside"
end_vorlane

# Read-only: the folder given, and a home where the pictures folder cannot be made. Every press is answered.
start_vorlane_on_tmpfs ro "$fs" empty "$vorlane" --screenshot-dir "$fs"
ready
expect_failure 1 "cannot write in $fs: read-only file system"
expect_failure 2 "cannot write in $fs: read-only file system"
[ -z "$(entries "/proc/$vorlane_pid/root$fs")" ] || fail "left in the read-only folder"
barrier
end_vorlane

start_vorlane_on_tmpfs ro "$fs" empty env HOME="$fs" XDG_CONFIG_HOME="$fs/config" "$vorlane"
ready
expect_failure 1 "cannot create the folder $fs/Pictures: read-only file system"
barrier
end_vorlane
rmdir "$fs"

# A folder too long for a picture's name in it: refused before a folder is made. /proc/self, a folder where nothing
# new can be made, is named with that reason.
deep=$shots
while [ ${#deep} -lt 4040 ]; do deep=$deep/$(printf 'd%.0s' {1..50}); done
start_vorlane "$vorlane" --screenshot-dir "$deep"
ready
expect_failure 1 "cannot create the folder $deep: the name is too long"
[ -z "$(entries "$shots")" ] || fail "left after the long folder: $(entries "$shots")"
end_vorlane
start_vorlane "$vorlane" --screenshot-dir /proc/self
ready
expect_failure 1 "cannot write in /proc/self: nothing new can be made in this folder"
end_vorlane

echo "F12 under a file-size limit, on a full and on a read-only file system, in a folder too long and in /proc:" \
  "said why, left nothing, went on"
