#!/usr/bin/env bash
# Sets up, builds and starts the composer with the sample stereo pair.
# Under Linux it runs in Wine: on $DISPLAY, or on a fresh Xvfb when there is none.
set -euo pipefail
source "$(dirname "$0")/common.sh"
"$QOR_ROOT/scripts/setup.sh"
"$QOR_ROOT/scripts/build.sh" win
# The X server comes before any Wine process of the prefix: the first one
# starts the prefix's wineserver and desktop, and every later one inherits
# their display (or their lack of one).
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
  trap stop_xvfb EXIT
  # A wineserver of this prefix that is still running knows no display, or
  # another one: end it, so that the program starts on this one.
  timeout 30 wineserver -k 2>/dev/null || true
  timeout 30 wineserver -w 2>/dev/null || true
  # ImageMagick's import (set-up installs it; Debian may name it import-im6.q16).
  importer="$(command -v import-im6.q16 || command -v import || echo import)"
  echo "No display: running on Xvfb $DISPLAY. To look at it: $importer -display $DISPLAY -window root shot.png"
  echo "Ctrl+C ends it."
fi
sample="$QOR_ROOT/samples/stereo_pair.png"
args=()
# The sample's Windows name on Wine's drive Z: (the whole Unix tree), made
# without winepath: a Wine tool run just before the program starts a session
# of its own that ends as the program starts, and the program could meet
# that session's desktop as it closes and fail to make its main window.
[ -f "$sample" ] && args+=("Z:${sample//\//\\}")
cd "$QOR_BUILD"
wine "$QOR_BUILD/win/lenticular.exe" "${args[@]}"
