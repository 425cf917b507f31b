#!/usr/bin/env bash
# Builds the TGA reader fuzz target (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) with CMake's
# VORLANE_FUZZ option and runs it for a bounded time.
# Usage: fuzz/run_fuzz.sh [seconds, default 60] [build folder, default build-fuzz]
# Exits non-zero when the build fails, the target crashes or a sanitizer reports.
set -euo pipefail
seconds=${1:-60}
top=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$top/build-fuzz}
mkdir -p "$out/corpus" "$out/artifacts"

# Only the target is built: the tests and the program stay out of this folder.
cmake -S "$top" -B "$out" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
  -DVORLANE_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out" -j2 --target tga_fuzz >/dev/null

# Mesa keeps some allocations until exit; those are not the reader's.
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# New inputs go to the build folder; the seed corpus in the tree is only read.
"$out/tga_fuzz" -max_total_time="$seconds" -max_len=20000 -timeout=20 \
  -artifact_prefix="$out/artifacts/" "$out/corpus" "$top/fuzz/corpus"
