#!/usr/bin/env bash
# Configures and builds: build/win (the .exe and its Win32 tests),
# build/native (unit tests with sanitizers) and build/bench (benchmarks).
set -euo pipefail
source "$(dirname "$0")/common.sh"
what="${1:-all}"

configure() {  # dir, extra args...
  local dir="$1"; shift
  [ -f "$dir/CMakeCache.txt" ] || cmake -S "$QOR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}
if [ "$what" = all ] || [ "$what" = win ]; then
  configure "$QOR_BUILD/win" -DCMAKE_TOOLCHAIN_FILE="$QOR_ROOT/cmake/mingw-i686.cmake"
  cmake --build "$QOR_BUILD/win" -j "$JOBS" --target all win_tests
fi
if [ "$what" = all ] || [ "$what" = native ]; then
  configure "$QOR_BUILD/native" -DCMAKE_BUILD_TYPE=Debug
  cmake --build "$QOR_BUILD/native" -j "$JOBS"
fi
if [ "$what" = all ] || [ "$what" = bench ]; then
  configure "$QOR_BUILD/bench" -DQOR_BENCH=ON
  cmake --build "$QOR_BUILD/bench" -j "$JOBS"
fi
