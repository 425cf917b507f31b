#!/usr/bin/env bash
# Builds the TGA reader fuzz target (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs it for a
# bounded time. Usage: fuzz/run_fuzz.sh [seconds, default 60] [build folder, default build-fuzz]
# Exits non-zero when the target crashes or a sanitizer reports.
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${2:-$root/build-fuzz}
mkdir -p "$out/corpus" "$out/artifacts"

clang++-14 -std=c++17 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" \
  "$here/tga_fuzz.cpp" "$root/src/texture/tga.cpp" \
  "$root/src/platform/headless_egl.cpp" "$root/src/platform/toolkit.cpp" \
  -lGL -lGLU -lEGL -o "$out/tga_fuzz"

# Mesa keeps some allocations until exit; those are not the reader's.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# New inputs go to the build folder; the seed corpus in the tree is only read.
"$out/tga_fuzz" -max_total_time="$seconds" -max_len=20000 -timeout=20 \
  -artifact_prefix="$out/artifacts/" "$out/corpus" "$here/corpus"
