#!/usr/bin/env bash
# The rooms' check on small trees of its own: each way up the order is named with its file and line, a tree that
# keeps the order passes, a name defined in two rooms is named with both places, and a folder without sources fails
# instead of passing for want of anything to read.
set -u
check=${1:?usage: test_check_rooms.sh scripts/check_rooms.py}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

put() { # put FILE TEXT: a file of the scratch tree
  mkdir -p "$(dirname "$scratch/$1")"
  printf '%s\n' "$2" >"$scratch/$1"
}

refused_saying() { # refused_saying TREE WHAT LINE...: the check fails on the tree and says each line
  local tree=$1 what=$2 expected out
  shift 2
  out=$(python3 "$check" "$tree") && fail "$what passed: $out"
  for expected in "$@"; do
    grep -qF "$expected" <<<"$out" || fail "the check did not say \"$expected\"; it said:
$out"
  done
}

# A tree that keeps the order: navigation below rendering, rendering taking navigation's view point.
put src/nav/nav.h 'struct ViewPoint { float eye[3]; };
void moveCamera(int forward, int side); // moves
typedef void (*NavReporter)(int event, int value);'
put src/nav/camera.cpp '#include "nav/nav.h"
#include "platform/toolkit.h"
void moveCamera(int forward, int side) { if (forward) return; else moveCamera(side, 0); }'
put src/render/render.h '#include "nav/nav.h"
void drawFrame(const ViewPoint &view); // draws'
put src/render/frame.cpp '#include "render/render.h"
extern "C" void pageFrame() { drawFrame(ViewPoint{}); }'
out=$(python3 "$check" "$scratch") || fail "a tree that keeps the order was refused: $out"

# Each way up, and what the check says of it.
put src/nav/tour.cpp '// "extern int fogOn;" in a comment is no declaration
#include "render/render.h"
extern int fogOn;
static void step()
{
    void drawFrame(const ViewPoint &view);
    drawFrame(ViewPoint{});
}'
put src/overlay/overlay.h 'void drawFrame(const ViewPoint &view); // a second room declaring the frame'
put src/nav/map.cpp '#include "weird/thing.h"'
refused_saying "$scratch" "a tree running up the order" \
  'nav/tour.cpp:2: includes render/render.h: render stands above nav' \
  'nav/tour.cpp:3: declares an extern name itself' \
  'nav/tour.cpp:6: declares drawFrame, a function of overlay, render, itself' \
  'drawFrame: declared in the headers of overlay and render' \
  'nav/map.cpp:1: includes weird/thing.h, of weird, which is no room of the order' \
  'rooms: 7 files, 5 faults'

# One name in two rooms: a function defined at file scope (static or not), and a file name. Names inside a function,
# a class or a raw string (a shader's main) are no definition at file scope.
put names/src/render/light_fog.cpp 'void setLight(const float *ambient) { (void)ambient; }
struct Shade { void setMaterial() {} };'
put names/src/gl11_webgl/lighting.cpp 'static void setLight(unsigned light, const float *v)
{
    auto setMaterial = [] {};
    setMaterial();
}
extern "C" {
int pageFrame(void) { return 0; }
}
const char source[] = R"(void main() { gl_Position = vec4(0.0); })";'
put names/src/app/main.cpp 'int main() { return 0; }'
put names/src/platform/frame.cpp 'static int pageFrame() { return 1; }'
put names/src/app/frame.cpp '// a second frame.cpp'
refused_saying "$scratch/names" "a tree naming one thing in two rooms" \
  'setLight: a function name of 2 rooms: gl11_webgl/lighting.cpp:1, render/light_fog.cpp:1' \
  'pageFrame: a function name of 2 rooms: gl11_webgl/lighting.cpp:7, platform/frame.cpp:1' \
  'frame.cpp: a file name of 2 rooms: app/frame.cpp, platform/frame.cpp' \
  'rooms: 5 files, 3 faults'

mkdir -p "$scratch/empty/src"
out=$(python3 "$check" "$scratch/empty") && fail "a folder without sources passed: $out"
echo "check_rooms: every way up named, the order kept passes, names in two rooms named, no sources fails"
