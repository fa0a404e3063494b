#!/usr/bin/env bash
# Builds and runs the composer's benchmarks: the native Google Benchmark and
# stage table, then the same table from the Windows build (the program a user
# runs) under Wine. Every stage is set against its memory floor, measured in
# the same run. Then the PNG encoder under each filter and level, and the
# batch renderer end to end: one file, and a batch of 64 with and without -j.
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
echo "== native build: the PNG encoder on the sample pair's render at 1920x1240"
"$QOR_BUILD/bench/benchmarks" --benchmark_filter='BM_Png' 2>/dev/null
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

# A batch of 64 copies of the sample pair at 1920x1240, all at once (-j, the
# processor count) and one after another (-j 1); one run each, as a user
# runs a batch.
batch="$out/batch"
mkdir -p "$batch/in"
for i in $(seq -w 1 64); do cp "$sample" "$batch/in/pair$i.png"; done
seconds() {  # command...: its wall time in seconds
  local s e
  s=$(date +%s%N); "$@" >/dev/null 2>&1 </dev/null; e=$(date +%s%N)
  awk -v ns=$((e - s)) 'BEGIN { printf "%.2f", ns / 1e9 }'
}
jobs=$(nproc)
native_batch() { rm -rf "$batch/out"; mkdir "$batch/out"; "$QOR_BUILD/bench/lenticular-render" "$batch"/in/*.png -o "$batch/out" --width 1920 --height 1240 "$@"; }
win_sources=()
for f in "$batch"/in/*.png; do win_sources+=("$(winepath -w "$f")"); done
win_batch() {
  rm -rf "$batch/out"; mkdir "$batch/out"
  timeout 600 env DISPLAY= wine "$exe" --render "${win_sources[@]}" -o "$(winepath -w "$batch/out")" --width 1920 --height 1240 "$@"
}
echo
echo "batch 64x1920x1240: $(seconds native_batch -j "$jobs") s with -j $jobs, $(seconds native_batch -j 1) s with -j 1 (native)"
echo "batch 64x1920x1240: $(seconds win_batch -j "$jobs") s with -j $jobs, $(seconds win_batch -j 1) s with -j 1 (lenticular.exe --render)"
