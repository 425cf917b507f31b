#!/usr/bin/env bash
# Checks the rooms' order, builds Vorlane and runs every test: unit, headless and window tests, the sanitizer build, the
# Windows build under Wine, the browser build in headless Chromium, and the fuzzers (the TGA reader, the font checks,
# the catalogue reader).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${VORLANE_FUZZ_SECONDS:-60}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

bash "$top/scripts/setup.sh" test || exit 1

# The window tests need an X server: start a private Xvfb when no display is given or the one given is gone.
. "$top/scripts/xvfb.sh"
if ! display_answers; then
  start_xvfb || echo "test.sh: Xvfb did not start; the window tests will fail" >&2
  trap 'stop_xvfb; rm -rf "$logs"' EXIT
fi

# ccache's entries are keyed on paths below the checkout and not on the build folder, so a fresh clone elsewhere
# and each build folder reuse what an earlier run compiled.
export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1

passed=0
failed=0
count_ctest() { # adds the counts of a ctest summary line to the totals
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
}

count_suites() { # adds the counts of every "[NAME tests: ]N passed, M failed" closing line to the totals
  local line found=0
  while read -r line; do
    passed=$((passed + $(sed -E 's/^(.*: )?([0-9]+) passed, ([0-9]+) failed$/\2/' <<<"$line")))
    failed=$((failed + $(sed -E 's/^(.*: )?([0-9]+) passed, ([0-9]+) failed$/\3/' <<<"$line")))
    found=1
  done < <(grep -E '^([A-Za-z ]+ tests: )?[0-9]+ passed, [0-9]+ failed$' "$1")
  [ "$found" -eq 1 ] || failed=$((failed + 1))
}

echo "== The rooms' order: every include runs down it =="
if python3 "$top/scripts/check_rooms.py"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

echo "== Build and tests (Release) =="
if cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null && cmake --build "$top/build" -j"$jobs"; then
  (cd "$top/build" && ctest --output-on-failure -j"$jobs") | tee "$logs/release.log"
  count_ctest "$logs/release.log"
else
  failed=$((failed + 1))
fi

echo "== Build and tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_SANITIZE=ON -DBUILD_TESTING=ON >/dev/null &&
   cmake --build "$top/build-asan" -j"$jobs"; then
  (cd "$top/build-asan" && ctest --output-on-failure -j"$jobs" -L 'headless|exit') | tee "$logs/asan.log"
  count_ctest "$logs/asan.log"
else
  failed=$((failed + 1))
fi

echo "== Windows build (MinGW-w64) and its tests under Wine =="
bash "$top/scripts/build_windows.sh" test 2>&1 | tee "$logs/windows.log"
count_ctest "$logs/windows.log"

echo "== Browser build (Emscripten) and its tests in headless Chromium =="
bash "$top/scripts/build_web.sh" test 2>&1 | tee "$logs/web.log"
web_status=${PIPESTATUS[0]}
failed_before=$failed
count_suites "$logs/web.log"
# A suite that died before its closing line (an exception, a timeout) is counted as one failure.
[ "$web_status" -eq 0 ] || [ "$failed" -gt "$failed_before" ] || failed=$((failed + 1))

echo "== Fuzzing the TGA reader, the font checks and the catalogue reader (${fuzz_seconds} s each) =="
bash "$top/fuzz/run_fuzz.sh" "$fuzz_seconds" 2>&1 | tee "$logs/fuzz.log"
# One line per target: a build that failed says so for each.
passed=$((passed + $(grep -c '^fuzz [a-z]*: clean$' "$logs/fuzz.log")))
failed=$((failed + $(grep -c '^fuzz [a-z]*: FAILED' "$logs/fuzz.log")))
[ "$(grep -c '^fuzz [a-z]*: ' "$logs/fuzz.log")" -ge 3 ] || failed=$((failed + 1))

echo "Vorlane: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
