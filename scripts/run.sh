#!/usr/bin/env bash
# Builds Vorlane (installing only what building and running it need) and starts it in the build folder, next to
# its textures/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh" run
# Without the tests: GoogleTest is the test command's to install.
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target vorlane
cd "$top/build"
exec ./vorlane
