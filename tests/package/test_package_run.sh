#!/usr/bin/env bash
# The program unpacked from the .deb runs from a folder with no textures: --version as the build's, then a short
# window run that loads the packaged textures (13 codes 0). Its window carries the class the packaged desktop entry
# names (StartupWMClass) and icons at the sizes the program embeds.
set -u
. "$(dirname "$0")/../window/window_lib.sh"
. "$(dirname "$0")/package_lib.sh"
build_vorlane=${1:?usage: test_package_run.sh path/to/vorlane}
vorlane=$package_root/usr/bin/vorlane
[ -x "$vorlane" ] || fail "no unpacked program in $package_root: test_package_contents.sh makes it"
need_display
elsewhere=$(mktemp -d)
trap 'kill "${vorlane_pid:-}" 2>/dev/null; rm -rf "$elsewhere" "${work:-}"' EXIT

version=$(cd "$elsewhere" && "$vorlane" --version)
status=$?
[ "$status" -eq 0 ] || fail "--version: status $status"
[ "$version" = "$("$build_vorlane" --version)" ] || fail "--version of the package: '$version'"

# The package links its font to fonts-dejavu-core's, which it depends on: give the unpacked tree that file too, so
# the run finds its font (start_with_textures wants a silent standard error).
font_link=$package_root/usr/share/vorlane/fonts/DejaVuSans.ttf
[ -L "$font_link" ] || fail "the package's font is not a link to fonts-dejavu-core's"
font_target=$(cd "$(dirname "$font_link")" && realpath -m "$(readlink "$font_link")")
mkdir -p "$(dirname "$font_target")" && ln -sf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$font_target"

start_with_textures "$elsewhere" "$vorlane"

# WM_CLASS(STRING) = "instance", "class": the class is what docks match against StartupWMClass.
desktop_class=$(desktop_value "$package_root/usr/share/applications/$app_id.desktop" StartupWMClass)
wm_class=$(xprop -id "$window_id" WM_CLASS)
[ "$wm_class" = "WM_CLASS(STRING) = \"vorlane\", \"$desktop_class\"" ] ||
  fail "window class: $wm_class; the desktop entry says StartupWMClass=$desktop_class"
icons=$(xprop -id "$window_id" _NET_WM_ICON | sed -nE 's/.*Icon \(([0-9]+) x ([0-9]+)\):$/\1x\2/p' | tr '\n' ' ')
expected=""
for size in ${VORLANE_WINDOW_ICON_SIZES:?set by ctest}; do expected+="${size}x$size "; done
[ "$icons" = "$expected" ] || fail "window icons: '$icons', expected '$expected'"

press Escape
wait_for_exit 30
[ "$exit_status" -eq 0 ] || fail "Escape ended with status $exit_status"
echo "packaged program: --version, textures found from anywhere, window class and icons"
