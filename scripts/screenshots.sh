#!/usr/bin/env bash
# Makes the user guide's pictures in docs/images again: builds the .exe and
# drives it under Wine on a fresh Xvfb of our own (scripts/screenshots.py).
set -euo pipefail
source "$(dirname "$0")/common.sh"
"$QOR_ROOT/scripts/setup.sh"
"$QOR_ROOT/scripts/build.sh" win
start_xvfb
trap 'timeout 20 wineserver -k >/dev/null 2>&1 || true; stop_xvfb' EXIT
warm_wine
QOR_EXE="$QOR_BUILD/win/lenticular.exe" QOR_BUILD="$QOR_BUILD/win" QOR_SOURCE="$QOR_ROOT" \
  python3 "$QOR_ROOT/scripts/screenshots.py" "${1:-$QOR_ROOT/docs/images}"
