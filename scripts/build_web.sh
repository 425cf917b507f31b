#!/usr/bin/env bash
# Builds Vorlane for the browser into build-web/ with Debian's Emscripten, installing it and what it needs when
# missing: the page in build-web/site/ (scripts/serve_web.sh serves it), and vorlane-VERSION-web.zip beside it,
# whose size is printed. Any static web server can serve the unpacked zip.
# Usage: build_web.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-web
[ $# -eq 0 ] || { echo "Usage: build_web.sh" >&2; exit 2; }

bash "$top/scripts/setup.sh" web
# An optimised link runs Emscripten's JavaScript tools under node, which find Debian's acorn only there.
export NODE_PATH=/usr/share/nodejs
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target web_zip
for zip in "$build"/vorlane-*-web.zip; do
  echo "$zip: $(du -k "$zip" | cut -f1) KB"
done
