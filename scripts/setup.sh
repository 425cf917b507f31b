#!/usr/bin/env bash
# Installs the Debian packages Vorlane needs, and for the tests the locales they run under; does nothing when all
# are present.
# Usage: setup.sh run   what building and running the program needs (the default)
#        setup.sh test  that, plus what the tests, the sanitizer build, the fuzzer and the Windows stage need
#        setup.sh windows  what the Windows cross build and its tests under Wine need
#        setup.sh web   what the browser build and its tests in headless Chromium need
set -euo pipefail

# The build tools, the libraries the program links, msgfmt for its message catalogues, and the overlay's font and stb headers.
run_packages=(
  cmake g++ make pkg-config gettext
  libgl1-mesa-dev libglu1-mesa-dev libegl1-mesa-dev libgl1-mesa-dri libglfw3-dev libx11-dev libpng-dev
  fonts-dejavu-core libstb-dev
)
# GoogleTest; ccache, so the test command's several builds compile each unchanged file once; locales to make the
# French locale the message tests run under; Xvfb, xdotool, xdpyinfo and xev,
# setxkbmap, xset (key repeat) and python3 for the window tests; clang and its sanitizer runtime for the fuzzer;
# last, the package tests: cpack's .deb (dpkg-shlibdeps, file) and the checks on it (lintian, AppStream, desktop entry, manual page).
test_packages=(
  libgtest-dev ccache locales
  xvfb xdotool x11-utils x11-xkb-utils x11-xserver-utils python3
  clang libclang-rt-14-dev
  dpkg-dev file lintian appstream desktop-file-utils mandoc groff-base man-db
)
# The MinGW-w64 compiler with the posix thread model (the win32 one lacks std::mutex, which GoogleTest needs), the
# GoogleTest sources it builds from, Wine to run what it builds; the build machine's compiler, GL header and libpng for
# the texture and icon generators, msgfmt for the catalogues, stb's headers, the overlay's font; Xvfb, xdotool,
# x11-utils and python3 for the window tests under Wine.
windows_packages=(
  cmake make g++ libgl-dev libpng-dev gettext libstb-dev fonts-dejavu-core g++-mingw-w64-x86-64-posix googletest
  wine64 xvfb xdotool x11-utils python3
)
# The browser build and its tests: Emscripten (node comes with it), Chromium for headless WebGL on its software
# renderer, python3's WebSocket client for the DevTools protocol, the build machine's compiler for the generators,
# python3's fonttools to cut the page's font.
web_packages=(
  cmake make g++ gettext libstb-dev fonts-dejavu-core emscripten chromium python3 python3-websocket python3-fonttools
)
# The message tests run the program in French, and in a language it has no catalogue for.
test_locales=(fr_FR.UTF-8 de_DE.UTF-8)

case "${1:-run}" in
  run) packages=("${run_packages[@]}"); locales=() ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}")
    locales=("${test_locales[@]}") ;;
  windows) packages=("${windows_packages[@]}"); locales=() ;;
  web) packages=("${web_packages[@]}"); locales=() ;;
  *) echo "Usage: setup.sh [run|test|windows|web]" >&2; exit 2 ;;
esac

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing the missing packages: ${missing[*]}"
  # Another installation may hold the package lock for a while: wait for it rather than fail.
  wait_for_lock=(-o DPkg::Lock::Timeout=600)
  "${as_root[@]}" apt-get "${wait_for_lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# locale -a spells fr_FR.UTF-8 as fr_FR.utf8.
has_locale() { locale -a 2>/dev/null | grep -qix "${1%%.*}\.utf-\?8"; }
missing=()
for name in "${locales[@]}"; do
  has_locale "$name" || missing+=("$name")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Generating the missing locales: ${missing[*]}"
for name in "${missing[@]}"; do
  # Enabled in /etc/locale.gen (uncommented, or added), so locale-gen keeps making it.
  if grep -qE "^# *$name UTF-8" /etc/locale.gen; then
    "${as_root[@]}" sed -i -E "s/^# *($name UTF-8)/\\1/" /etc/locale.gen
  elif ! grep -qE "^$name UTF-8" /etc/locale.gen; then
    echo "$name UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  fi
done
"${as_root[@]}" locale-gen >/dev/null
