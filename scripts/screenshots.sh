#!/usr/bin/env bash
# Makes the user guide's pictures in docs/images again: builds the .exe and
# drives it under Wine on a fresh Xvfb of our own (scripts/screenshots.py).
set -euo pipefail
source "$(dirname "$0")/common.sh"
"$QOR_ROOT/scripts/setup.sh"
"$QOR_ROOT/scripts/build.sh" win
drive_program "$QOR_ROOT/scripts/screenshots.py" "${1:-$QOR_ROOT/docs/images}"
