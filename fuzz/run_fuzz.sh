#!/usr/bin/env bash
# Builds the libFuzzer targets (AddressSanitizer, UndefinedBehaviorSanitizer) with CMake's VORLANE_FUZZ option, all
# in one configure of one build folder, then runs each one asked for a bounded time: the TGA reader ("tga"), the
# font checks with the atlas building ("font") and the message catalogue reader ("catalogue").
# Usage: fuzz/run_fuzz.sh [seconds each, default 60] [build folder, default build-fuzz] [targets, default all three]
# Prints one line per target, "fuzz TARGET: clean" or "fuzz TARGET: FAILED"; exits non-zero when the build fails, a
# target crashes or a sanitizer reports.
set -uo pipefail
seconds=${1:-60}
top=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$top/build-fuzz}
shift $(($# < 2 ? $# : 2))
targets=${*:-tga font catalogue}

# Only the targets are built: the tests and the program stay out of this folder.
if ! cmake -S "$top" -B "$out" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug -DVORLANE_FUZZ=ON \
  -DBUILD_TESTING=OFF >/dev/null || ! cmake --build "$out" -j2 --target tga_fuzz font_fuzz catalogue_fuzz >/dev/null; then
  for target in $targets; do echo "fuzz $target: FAILED (build)"; done
  exit 1
fi

# Mesa keeps some allocations until exit; those are not the code's.
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# New inputs go to the build folder; the seeds (the tree's TGA files, the fonts made by make_font_seeds.py, the
# catalogues made by make_catalogue_seeds.py) are only read. Each input has 2 seconds: one that takes longer is
# work out of proportion to the file, a failure.
run_target() { # $1: tga, font or catalogue
  local corpus=$out/corpus_$1 seeds limit
  mkdir -p "$corpus" "$out/artifacts"
  case $1 in
    tga) seeds=$top/fuzz/corpus limit=20000 ;;
    font)
      seeds=$out/font_seeds limit=1048576
      python3 "$top/fuzz/make_font_seeds.py" "$seeds" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf || return 1
      ;;
    catalogue)
      # Inputs up to 1 MiB keep the mutations quick: the 1 MB seed is read whole, the 16 MB one cut (its table then
      # runs past the end); the unit test reads the 1 MB one whole.
      seeds=$out/catalogue_seeds limit=1048576
      python3 "$top/fuzz/make_catalogue_seeds.py" "$seeds" || return 1
      ;;
    *) echo "run_fuzz.sh: unknown target $1" >&2; return 1 ;;
  esac
  "$out/$1_fuzz" -max_total_time="$seconds" -max_len="$limit" -timeout=2 \
    -artifact_prefix="$out/artifacts/$1-" "$corpus" "$seeds"
}

status=0
for target in $targets; do
  if run_target "$target"; then
    echo "fuzz $target: clean"
  else
    echo "fuzz $target: FAILED"
    status=1
  fi
done
exit $status
