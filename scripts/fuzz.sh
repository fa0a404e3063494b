#!/usr/bin/env bash
# Builds the libFuzzer targets (build/fuzz, clang) and runs each for SECONDS
# (default 60) from a scratch copy of its seed corpus, one after another.
# Prints one line per target: "fuzz TARGET: N runs, 0 crashes", or the
# crash file. New inputs stay in build/fuzz/corpus/TARGET; the seeds in the
# repository stay as they are. Exit code 1 when any target crashed.
#
# A target is <dir>/tests/fuzz/NAME_fuzz.cpp defining LLVMFuzzerTestOneInput,
# with a few small seed files in <dir>/tests/fuzz/NAME/; the build finds both.
set -euo pipefail
source "$(dirname "$0")/common.sh"
seconds="${1:-60}"
mkdir -p "$QOR_BUILD/fuzz"
"$QOR_ROOT/scripts/build.sh" fuzz >"$QOR_BUILD/fuzz/build.log" || { tail -30 "$QOR_BUILD/fuzz/build.log"; exit 1; }

dir="$QOR_BUILD/fuzz"
status=0
while read -r target seeds; do
  [ -n "$target" ] || continue
  corpus="$dir/corpus/$target" artifacts="$dir/crashes/$target/"
  mkdir -p "$corpus" "$artifacts"
  cp -n "$seeds"/* "$corpus"/
  log="$dir/$target.log"
  set +e
  timeout $((seconds + 120)) "$dir/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  crash=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
  if [ "$rc" -eq 0 ]; then
    echo "fuzz $target: ${runs:-0} runs, 0 crashes"
  else
    status=1
    echo "fuzz $target: ${runs:-?} runs, crashed: ${crash:-exit code $rc} (log: $log)"
  fi
done <"$dir/fuzz_targets.txt"
exit $status
