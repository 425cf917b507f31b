#!/usr/bin/env bash
# Builds Vorlane and runs every test: unit, headless and window tests, the sanitizer build, the Windows build under
# Wine, the browser build in headless Chromium, and the TGA fuzzer.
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
count_plain() { # adds the counts of each 'NAME tests: N passed, M failed' line to the totals; none counts as a failure
  local lines line
  lines=$(grep -E '^[a-z]+ tests: [0-9]+ passed, [0-9]+ failed$' "$1")
  if [ -z "$lines" ]; then failed=$((failed + 1)); return; fi
  while read -r line; do
    passed=$((passed + $(awk '{print $3}' <<<"$line")))
    failed=$((failed + $(awk '{print $5}' <<<"$line")))
  done <<<"$lines"
}
export NODE_PATH=/usr/share/nodejs
if emcmake cmake -S "$top" -B "$top/build-web" -DCMAKE_BUILD_TYPE=Release >/dev/null &&
   cmake --build "$top/build-web" -j"$jobs" --target gl_views gl_state; then
  /usr/bin/python3 "$top/tests/web/test_gl_state.py" "$top/build-web" 2>&1 | tee "$logs/gl_state.log"
  count_plain "$logs/gl_state.log"
  # The help panel's reference is drawn by the Release build's render_frames, from the first stage.
  /usr/bin/python3 "$top/tests/web/test_gl_visual.py" "$top/build-web" --desktop "$top/build" 2>&1 | tee "$logs/gl_visual.log"
  count_plain "$logs/gl_visual.log"
else
  failed=$((failed + 1))
fi

echo "== Fuzzing the TGA reader (${fuzz_seconds} s) =="
if bash "$top/fuzz/run_fuzz.sh" "$fuzz_seconds"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi

echo "Vorlane: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
