#!/usr/bin/env bash
# Builds Vorlane for the browser into build-web/ with Debian's Emscripten, installing it and what it needs when
# missing: the page in build-web/site/ (scripts/serve_web.sh serves it), and vorlane-VERSION-web.zip beside it,
# whose size is printed. Any static web server can serve the unpacked zip. "test" then builds the browser tests' pages
# too and runs them in headless Chromium against the desktop build in build/ (VORLANE_DESKTOP_BUILD names another),
# on WebGL 2 and, for what could differ, on WebGL 1; each suite ends on a line "[NAME tests: ]N passed, M failed".
# Usage: build_web.sh [build|test]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-web
case "${1:-build}" in
  build | test) ;;
  *) echo "Usage: build_web.sh [build|test]" >&2; exit 2 ;;
esac

bash "$top/scripts/setup.sh" web
# An optimised link runs Emscripten's JavaScript tools under node, which find Debian's acorn only there.
export NODE_PATH=/usr/share/nodejs
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
if [ "${1:-build}" = build ]; then
  cmake --build "$build" -j"$(nproc)" --target web_zip
else
  cmake --build "$build" -j"$(nproc)" --target all web_zip
fi
zips=("$build"/vorlane-*-web.zip)
echo "${zips[0]}: $(du -k "${zips[0]}" | cut -f1) KB"
[ "${1:-build}" = test ] || exit 0

# The tests' DevTools client is Debian's python3-websocket: Debian's python3, whatever python3 comes first on PATH.
desktop=${VORLANE_DESKTOP_BUILD:-$top/build}
status=0
/usr/bin/python3 "$top/tests/web/test_gl_state.py" "$build" || status=1
# The help panel's reference is drawn by the desktop build's render_frames.
/usr/bin/python3 "$top/tests/web/test_gl_visual.py" "$build" --desktop "$desktop" || status=1
/usr/bin/python3 "$top/tests/web/test_page.py" "$build/site" "$desktop" "${zips[0]}" || status=1
/usr/bin/python3 "$top/tests/web/test_bursts.py" "$build/site" "$desktop" || status=1
/usr/bin/python3 "$top/tests/web/test_touch.py" "$build/site" "$desktop" || status=1
/usr/bin/python3 "$top/tests/web/test_context_loss.py" "$build/site" "$desktop" || status=1
# The pages draw on WebGL 2 above; again where Chromium refuses it, what could differ on WebGL 1: the state rules,
# the conformance views, a representative set of the page's pictures, the lost context.
/usr/bin/python3 "$top/tests/web/test_gl_state.py" "$build" --webgl 1 || status=1
/usr/bin/python3 "$top/tests/web/test_gl_visual.py" "$build" --webgl 1 --desktop "$desktop" || status=1
/usr/bin/python3 "$top/tests/web/test_page.py" "$build/site" "$desktop" --webgl 1 || status=1
/usr/bin/python3 "$top/tests/web/test_context_loss.py" "$build/site" "$desktop" --webgl 1 || status=1
exit $status
