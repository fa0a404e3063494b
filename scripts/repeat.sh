#!/usr/bin/env bash
# Runs the tests whose names match REGEX N times, one run after another, and
# prints "repeat REGEX: P of N passed": the ctest tests of the native and
# Windows builds (native unit tests, Win32 tests, end-to-end tests such as
# e2e.test_NAME) and the isolated Win32 tests (Suite.Name of the *Isolated
# suites, which only their runner starts). A run passes when every matching
# test passed. Builds nothing: build first (scripts/build.sh).
#
#   ./scripts/repeat.sh 20 InputBoxIsolated
#   ./scripts/repeat.sh 20 'e2e.test_main_dialogue_keys'
set -uo pipefail
source "$(dirname "$0")/common.sh"
if [ $# -ne 2 ] || ! [ "$1" -gt 0 ] 2>/dev/null; then
  echo "usage: $0 N REGEX" >&2
  exit 2
fi
runs="$1" regex="$2"

# The ctest dirs that have a test of that name.
matching_dirs=()
for dir in "$QOR_BUILD/native" "$QOR_BUILD/win"; do
  [ -f "$dir/CTestTestfile.cmake" ] || continue
  listing="$(ctest --test-dir "$dir" -N -R "$regex" 2>/dev/null)"
  grep -q '^  Test *#' <<<"$listing" && matching_dirs+=("$dir")
done

start_xvfb
trap 'timeout 20 wineserver -k >/dev/null 2>&1 || true; stop_xvfb' EXIT
warm_wine
export QOR_BUILD_WIN="$QOR_BUILD/win"

# Whether the isolated runner has a test of that name (listing needs Wine).
isolated=0
QOR_BUILD="$QOR_BUILD_WIN" QOR_SOURCE="$QOR_ROOT" python3 - "$regex" <<'PY' && isolated=1
import os, re, sys
import qor_harness as harness
names = harness.win_test_names("*Isolated.*-DoubleByte*", dict(os.environ, QOR_ISOLATED="1"))
sys.exit(0 if any(re.search(sys.argv[1], n) for n in names) else 1)
PY

if [ ${#matching_dirs[@]} -eq 0 ] && [ $isolated -eq 0 ]; then
  echo "repeat $regex: no test matches" >&2
  exit 2
fi

log="$(mktemp)"
trap 'rm -f "$log"; timeout 20 wineserver -k >/dev/null 2>&1 || true; stop_xvfb' EXIT
passed=0
for run in $(seq 1 "$runs"); do
  ok=1
  for dir in "${matching_dirs[@]}"; do
    ctest --test-dir "$dir" -R "$regex" --output-on-failure --timeout 240 >"$log" 2>&1 || { ok=0; cat "$log"; }
  done
  if [ $isolated -eq 1 ]; then
    QOR_BUILD="$QOR_BUILD_WIN" QOR_SOURCE="$QOR_ROOT" python3 "$QOR_ROOT/scripts/isolated_tests.py" "$regex" || ok=0
  fi
  [ $ok -eq 1 ] && passed=$((passed + 1))
  echo "run $run of $runs: $([ $ok -eq 1 ] && echo passed || echo FAILED)"
done
echo "repeat $regex: $passed of $runs passed"
[ "$passed" -eq "$runs" ]
