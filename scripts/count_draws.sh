#!/usr/bin/env bash
# Counts the Mesa draws of one frame: render_frames under Gallium's trace, with and without one repaint more.
# Usage: scripts/count_draws.sh [BUILD] [STEP...]   e.g. scripts/count_draws.sh build j Right*15 Up*14 a*17
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
shift || true
trace=$(mktemp -d)
trap 'rm -rf "$trace"' EXIT

draws() # STEP...: draw calls in the trace of start-up, the steps and their repaints
{
    GALLIUM_TRACE="$trace/trace.xml" "$build/render_frames" -C "$build" "$@" >/dev/null 2>&1
    grep -c "method='draw_vbo'" "$trace/trace.xml" || true
}

# "7" raises the ambient light by one step: one more frame of the same view, and the same draws.
before=$(draws "$@")
after=$(draws "$@" 7)
echo "draws per frame: $((after - before))"
