#!/usr/bin/env bash
# Installs the Debian packages Vorlane needs; does nothing when all are present.
# Usage: setup.sh run   what building and running the program needs (the default)
#        setup.sh test  that, plus what the tests, the sanitizer build, the fuzzer and the Windows stage need
#        setup.sh windows  what the Windows cross build and its tests under Wine need
set -euo pipefail

# The build tools, the libraries the program links, msgfmt for its message catalogues, and the overlay's font and stb headers.
run_packages=(
  cmake g++ make pkg-config gettext
  libgl1-mesa-dev libglu1-mesa-dev libegl1-mesa-dev libgl1-mesa-dri libglfw3-dev libpng-dev
  fonts-dejavu-core libstb-dev
)
# GoogleTest; locales to make the French locale the message tests run under; Xvfb, xdotool, xdpyinfo, setxkbmap and python3 for the window tests; clang and its sanitizer runtime for the fuzzer.
test_packages=(
  libgtest-dev locales
  xvfb xdotool x11-utils x11-xkb-utils python3
  clang libclang-rt-14-dev
)
# The MinGW-w64 compiler with the posix thread model (the win32 one lacks std::mutex, which GoogleTest needs), the
# GoogleTest sources it builds from, Wine to run what it builds; the build machine's compiler and GL header for the
# texture generator; Xvfb, xdotool, x11-utils and python3 for the window test under Wine.
windows_packages=(
  cmake make g++ libgl-dev g++-mingw-w64-x86-64-posix googletest wine64
  xvfb xdotool x11-utils python3
)

case "${1:-run}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  *) echo "Usage : setup.sh [run|test|windows]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installation des paquets manquants : ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# Another installation may hold the package lock for a while: wait for it rather than fail.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${wait_for_lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
