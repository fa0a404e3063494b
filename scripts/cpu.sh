#!/usr/bin/env bash
# Reports the CPU the shipped program and its wineserver use while they wait
# (idle, a composer run inside its wait, a main window dialogue waiting for
# its first answer, a pick waiting for its click), each over 5 s, under Wine
# on a fresh Xvfb of our own. Builds the .exe first unless --no-build.
set -euo pipefail
source "$(dirname "$0")/common.sh"
if [ "${1:-}" != "--no-build" ]; then
  "$QOR_ROOT/scripts/setup.sh"
  "$QOR_ROOT/scripts/build.sh" win
fi
drive_program "$QOR_ROOT/scripts/cpu.py"
