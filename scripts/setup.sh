#!/usr/bin/env bash
# Installs the Debian packages Vorlane needs; does nothing when all are present.
# Usage: setup.sh run   what building and running the program needs (the default)
#        setup.sh test  that, plus what the tests, the sanitizer build and the fuzzer need
set -euo pipefail

# The build tools, the libraries the program links, msgfmt for its message catalogues, and the overlay's font and stb headers.
run_packages=(
  cmake g++ make pkg-config gettext
  libgl1-mesa-dev libglu1-mesa-dev libegl1-mesa-dev libgl1-mesa-dri libglfw3-dev libpng-dev
  fonts-dejavu-core libstb-dev
)
# GoogleTest; locales to make the French locale the message tests run under; Xvfb, xdotool, xdpyinfo and xev,
# setxkbmap, xset (key repeat) and python3 for the window tests; clang and its sanitizer runtime for the fuzzer.
test_packages=(
  libgtest-dev locales
  xvfb xdotool x11-utils x11-xkb-utils x11-xserver-utils python3
  clang libclang-rt-14-dev
)

case "${1:-run}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "Usage : setup.sh [run|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installation des paquets manquants : ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
