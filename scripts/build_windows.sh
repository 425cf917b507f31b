#!/usr/bin/env bash
# Cross-builds Vorlane for 64-bit Windows into build-windows/ with MinGW-w64, installing the compiler and Wine when
# missing, and makes the zip a Windows user unpacks (build-windows/vorlane-VERSION-win64.zip). "test" also builds
# GoogleTest and the tests and runs them under Wine (and a private Xvfb when no display answers); without it neither
# is built.
# Usage: build_windows.sh [build|test]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-windows
case "${1:-build}" in
  build) testing=OFF ;;
  test) testing=ON ;;
  *) echo "Usage: build_windows.sh [build|test]" >&2; exit 2 ;;
esac

bash "$top/scripts/setup.sh" windows
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING="$testing" >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G ZIP >/dev/null)
echo "build_windows.sh: $(ls "$build"/vorlane-*-win64.zip)"
[ "$testing" = ON ] || exit 0

. "$top/scripts/xvfb.sh"
if ! display_answers; then
  start_xvfb || { echo "build_windows.sh: Xvfb did not start" >&2; exit 1; }
  trap stop_xvfb EXIT
fi
cd "$build"
ctest --output-on-failure -j"$(nproc)"
