#!/usr/bin/env bash
# render_frames draws the overlay only when asked (--overlay): then the F1 hint shows from the first frame and F1
# opens the help panel; without it F1 draws nothing and the pictures are the scene alone.
set -u
. "$(dirname "$0")/tools_lib.sh"
render_frames=${1:?usage: test_tool_overlay.sh render_frames bench}

picture() { # $1: the file; then the arguments; the run must succeed
  local file=$1
  shift
  deadline=60 run_tool "$render_frames" "$@" -o "$scratch/$file"
  [ "$status" -eq 0 ] || fail "render_frames $* : status $status: $err"
}

picture scene.png
picture scene_f1.png F1
picture hint.png --overlay
picture help.png --overlay F1
picture help_closed.png --overlay F1 F1

cmp -s "$scratch/scene.png" "$scratch/scene_f1.png" || fail "without --overlay, F1 changed the picture"
! cmp -s "$scratch/scene.png" "$scratch/hint.png" || fail "--overlay drew no hint"
! cmp -s "$scratch/hint.png" "$scratch/help.png" || fail "F1 drew no help panel"
# F1 ends the hint: closed again, the panel leaves the scene alone.
cmp -s "$scratch/scene.png" "$scratch/help_closed.png" || fail "F1 twice does not give the scene back"
deadline=30 run_tool "$render_frames" -h
grep -qF -- '--overlay' <<<"$out" || fail "render_frames -h does not name --overlay"
echo "render_frames: the overlay only with --overlay, F1 opens and closes the help"
