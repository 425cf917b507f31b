#!/usr/bin/env bash
# Builds Vorlane (installing what it needs) and starts it in the build folder, next to its textures/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target vorlane
cd "$top/build"
exec ./vorlane
