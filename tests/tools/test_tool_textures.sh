#!/usr/bin/env bash
# Both tools over a texture folder holding a FIFO, a directory, a UNIX socket and a symlink to a character device:
# each is reported with 13 at once, the rest of the catalogue loads and the tool finishes its work.
set -u
. "$(dirname "$0")/tools_lib.sh"
render_frames=${1:?usage: test_tool_textures.sh render_frames bench}
bench=${2:?usage: test_tool_textures.sh render_frames bench}

folder="$scratch/run"
mkdir -p "$folder"
cp -r textures "$folder/" || fail "no textures/ folder in the build folder"
rm -f "$folder"/textures/{herbe0,ciel,lattes,water}.tga
mkfifo "$folder/textures/herbe0.tga"
mkdir "$folder/textures/ciel.tga"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$folder/textures/lattes.tga" ||
  fail "cannot create the socket"
ln -s /dev/zero "$folder/textures/water.tga"

expected_report="Chargement des textures :
	texture herbe0.tga : 13
	texture herbe1.tga : 0
	texture herbe2.tga : 0
	texture herbe3.tga : 0
	texture ciel.tga : 13
	texture caillou.tga : 0
	texture pierres.tga : 0
	texture lattes.tga : 13
	texture marbre0.tga : 0
	texture marbre1.tga : 0
	texture marbre2.tga : 0
	texture marbre3.tga : 0
	texture water.tga : 13"

check_report() { # $1: the tool's name; the report is the first 14 lines from the heading in its output
  report=$(printf '%s\n' "$out" | grep -m 1 -A13 '^Chargement des textures :$')
  [ "$report" = "$expected_report" ] || fail "$1: unexpected report:
$report"
}

deadline=60 run_tool "$render_frames" -C "$folder" Up -o "$scratch/frame.png"
[ "$status" -eq 0 ] || fail "render_frames ended with status $status: $err"
check_report render_frames
[ -s "$scratch/frame.png" ] || fail "render_frames wrote no image"

deadline=300 run_tool "$bench" -n 1 -v -C "$folder"
[ "$status" -eq 0 ] || fail "bench ended with status $status: $err"
check_report bench

echo "tools: a FIFO, a folder, a socket and a device give 13 without waiting"
