#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vorlane need; does nothing when all are present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgl1-mesa-dev libglu1-mesa-dev libegl1-mesa-dev libgl1-mesa-dri libglfw3-dev libpng-dev
  libgtest-dev
  xvfb xdotool x11-utils python3
  clang libclang-rt-14-dev
)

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
