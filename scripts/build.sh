#!/usr/bin/env bash
# Configures and builds: build/win (the .exe and its Win32 tests),
# build/native (unit tests with sanitizers), build/bench (benchmarks) and
# build/fuzz (the libFuzzer targets, built with clang; "all" includes it).
set -euo pipefail
source "$(dirname "$0")/common.sh"
what="${1:-all}"

# Configures a build dir when it has none, or afresh when its options are not
# the ones it was configured with (a cached value would outlive a removed one).
configure() {  # dir, extra args...
  local dir="$1"; shift
  local options=(-DCMAKE_BUILD_TYPE=Release "$@")
  local stamp="$dir/qor-cmake-options"
  if [ -f "$dir/CMakeCache.txt" ] && [ "$(cat "$stamp" 2>/dev/null)" = "${options[*]}" ]; then
    return 0
  fi
  rm -f "$dir/CMakeCache.txt"
  cmake -S "$QOR_ROOT" -B "$dir" "${options[@]}" >/dev/null
  printf '%s' "${options[*]}" >"$stamp"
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
if [ "$what" = all ] || [ "$what" = fuzz ]; then
  configure "$QOR_BUILD/fuzz" -DQOR_FUZZ=ON -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
  cmake --build "$QOR_BUILD/fuzz" -j "$JOBS"
fi
