#!/usr/bin/env bash
# Where F12 puts pictures: the XDG pictures folder with a Vorlane subfolder made when needed (~/Pictures without a
# user-dirs.dirs, the folder it names with one); --screenshot-dir wins; the message names the full path. A FIFO in
# user-dirs.dirs's place is not read: F12 answers at once, into ~/Pictures/Vorlane.
set -u
. "$(dirname "$0")/window_lib.sh"
. "$(dirname "$0")/screenshot_lib.sh"
vorlane=${1:?usage: test_screenshot_folder.sh path/to/vorlane}
need_display
home=$(mktemp -d)
trap 'kill "$vorlane_pid" 2>/dev/null; rm -rf "$home" "${work:-}"' EXIT

saves_into() { # runs vorlane in $home, with HOME and XDG_CONFIG_HOME there, and the options after $1; F12 must save
               # into $1
  local folder=$1 path
  shift
  start_vorlane_in "$home" env HOME="$home" XDG_CONFIG_HOME="$home/config" "$vorlane" "$@"
  trap 'kill "$vorlane_pid" 2>/dev/null; rm -rf "$home" "$work"' EXIT
  find_window
  wait_for_output '^-{55}$'
  press F12
  local pressed=$SECONDS
  wait_for_count saved_lines 1 "saved lines"
  answer_seconds=$((SECONDS - pressed))
  path=$(saved_paths)
  [ "$(dirname "$path")" = "$folder" ] || fail "saved as $path, not in $folder"
  [[ "$(basename "$path")" =~ ^vorlane-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "unexpected name: $path"
  [ "$(png_size "$path")" = 500x500 ] || fail "$path: $(png_size "$path")"
  press Escape
  wait_for_exit 30
  [ "$exit_status" -eq 0 ] || fail "Escape ended vorlane with status $exit_status"
}

saves_into "$home/Pictures/Vorlane"
mkdir -p "$home/config"
# shellcheck disable=SC2016 # $HOME is written for xdg-user-dirs to read, not for this shell
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$home/config/user-dirs.dirs"
saves_into "$home/Bilder/Vorlane"
saves_into "$home/chosen" --screenshot-dir "$home/chosen"
saves_into "$home/relative" --screenshot-dir relative
rm "$home/config/user-dirs.dirs"
mkfifo "$home/config/user-dirs.dirs"
saves_into "$home/Pictures/Vorlane"
# A read that waited for a writer would never answer; the margin is for a loaded machine, not for the save.
[ "$answer_seconds" -le 5 ] || fail "F12 with a FIFO as user-dirs.dirs answered after $answer_seconds s"

echo "F12: into ~/Pictures/Vorlane, the user-dirs.dirs pictures folder, and --screenshot-dir; a FIFO there not read"
