#!/bin/bash
# Rewrites the reference images of the visual regression test from the current program.
# Usage: tests/visual/refresh.sh [BUILD_DIR]   (default: build next to the sources)
# Each view is rendered by test_visual in its own process with VORLANE_REFRESH_VISUALS=1;
# look at every image before committing it.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-$top/build}

cmake -S "$top" -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j2 --target test_visual >/dev/null
VORLANE_REFRESH_VISUALS=1 ctest --test-dir "$build_dir" -R '^Views/Visual\.' --output-on-failure
git -C "$top" status --short -- tests/visual
