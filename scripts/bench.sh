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

# The batch renderer end to end, as a user runs it: from the sample pair to a
# 1920x1240 and 3840x2160 PNG, median wall time of 7 runs, and the file's size.
median_ms() {  # command...: the median wall time of 7 runs, in ms
  local i s e
  for i in 1 2 3 4 5 6 7; do
    s=$(date +%s%N); "$@" >/dev/null 2>&1 </dev/null; e=$(date +%s%N)
    echo $(((e - s) / 1000000))
  done | sort -n | sed -n 4p
}
out="$(mktemp -d)"
trap 'rm -f "$log"; rm -rf "$out"' EXIT
sample="$QOR_ROOT/samples/stereo_pair.png"
exe="$QOR_BUILD/win/lenticular.exe"
# lenticular.exe --render under Wine, less Wine's own start: the same
# program started for --version, which opens nothing and renders nothing.
start_ms=$(median_ms timeout 120 env DISPLAY= wine "$exe" --version)
echo
for wh in 1920x1240 3840x2160; do
  size=(--width "${wh%x*}" --height "${wh#*x}")
  ms=$(median_ms "$QOR_BUILD/bench/lenticular-render" "$sample" -o "$out/native.png" "${size[@]}")
  echo "render-file $wh (native): $ms ms wall, PNG $(( $(stat -c %s "$out/native.png") / 1024 )) KiB"
  render_ms=$(median_ms timeout 120 env DISPLAY= wine "$exe" --render "$(winepath -w "$sample")" -o "$(winepath -w "$out/win.png")" "${size[@]}")
  echo "render-file $wh (lenticular.exe --render): $((render_ms - start_ms)) ms beyond Wine's start ($render_ms ms wall, start $start_ms ms), PNG $(( $(stat -c %s "$out/win.png") / 1024 )) KiB"
done
