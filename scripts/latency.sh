#!/usr/bin/env bash
# Press-to-pixel latency of the shipped build: lenticular.exe under Wine on an
# Xvfb of its own, with the sample pair, at 800x480, 1920x1240 and 3840x2160
# (a panel larger than the fields' base limit, which the screen's size then
# allows). Each size
# gets PRESSES presses of "pitch+" at random moments of the control loop and
# one typed Pitch with Enter, each timed from the click (or the Enter) to the
# first changed pixel of the output window (scripts/latency.py). One line per
# size:
#   latency WxH: median M ms, max X ms (n presses)[; target ...[  over]]
#
#   scripts/latency.sh [PRESSES] [EXE]     (20 presses; build/win/lenticular.exe)
#
# It takes the build's Wine prefix to itself: its wineserver is ended first
# and last, so do not run it beside test.sh in the same build dir.
set -euo pipefail
source "$(dirname "$0")/common.sh"
presses="${1:-20}"
exe="${2:-$QOR_BUILD/win/lenticular.exe}"
if [ -z "${2:-}" ]; then
  log="$(mktemp)"
  "$QOR_ROOT/scripts/build.sh" win >"$log" 2>&1 || { cat "$log"; rm -f "$log"; exit 1; }
  rm -f "$log"
fi
timeout 20 wineserver -k >/dev/null 2>&1 || true
# Room for the 3840x2160 output window, frame included, below the boxes, at 100 %.
start_xvfb 3856x2440x24
trap 'timeout 20 wineserver -k >/dev/null 2>&1 || true; stop_xvfb' EXIT
warm_wine
status=0
for size in "800 480" "1920 1240" "3840 2160"; do
  # shellcheck disable=SC2086
  timeout 300 /usr/bin/python3 "$QOR_ROOT/scripts/latency.py" "$exe" "$QOR_ROOT/samples/stereo_pair.png" \
    $size "$presses" || status=1
done
exit $status
