#!/usr/bin/env bash
# Builds and runs the composer's benchmarks: the native Google Benchmark and
# stage table, then the same table from the Windows build (the program a user
# runs) under Wine. Every stage is set against its memory floor, measured in
# the same run. The last line is the Windows build's frame at 3840 x 2160.
set -euo pipefail
source "$(dirname "$0")/common.sh"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for build in bench win; do
  "$QOR_ROOT/scripts/build.sh" "$build" >"$log" 2>&1 || { cat "$log"; exit 1; }
done

echo "== native build: Google Benchmark"
"$QOR_BUILD/bench/benchmarks" --benchmark_filter='BM_(ResampleViews|Render|Frame)' 2>/dev/null
echo
echo "== native build"
"$QOR_BUILD/bench/stage_table"
echo
echo "== Windows build, under Wine"
# A console program: no display needed. Wine writes CR LF line ends.
timeout 600 env DISPLAY= wine "$QOR_BUILD/win/stage_table.exe" </dev/null | tr -d '\r'
