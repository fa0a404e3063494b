#!/usr/bin/env bash
# Sets up, builds and runs every test: native unit tests, the fuzz targets
# over their seed corpora, in-process Win32 tests under Wine, and the Python
# tests (tests/e2e, tests/runners, tests/checks), on an Xvfb of its own.
set -euo pipefail
source "$(dirname "$0")/common.sh"
"$QOR_ROOT/scripts/setup.sh"
"$QOR_ROOT/scripts/build.sh" all

start_xvfb
trap 'timeout 20 wineserver -k >/dev/null 2>&1 || true; stop_xvfb' EXIT
warm_wine

status=0
echo "== native tests"
ctest --test-dir "$QOR_BUILD/native" -j "$JOBS" --output-on-failure --timeout 120 || status=1
echo "== fuzz targets over their seeds"
# Each seed once, no mutations: a target that no longer builds fails the
# build above, a seed that crashes fails here. scripts/fuzz.sh searches.
ctest --test-dir "$QOR_BUILD/fuzz" -L fuzz -j "$JOBS" --output-on-failure --timeout 120 || status=1
echo "== Win32 tests under Wine"
# At most ten copies of the framework may run at once (the instance limit).
win_jobs=$(( JOBS < 8 ? JOBS : 8 ))
ctest --test-dir "$QOR_BUILD/win" -L win -j "$win_jobs" --output-on-failure --timeout 120 || status=1
echo "== end-to-end tests, runners of Win32 test groups, repository checks"
ctest --test-dir "$QOR_BUILD/win" -L e2e --output-on-failure --timeout 240 || status=1
exit $status
