#!/usr/bin/env bash
# Builds the release zip build/package/lenticular-<version>-win32.zip through
# CPack: lenticular.exe, the samples, the user guide and a short README.
set -euo pipefail
source "$(dirname "$0")/common.sh"
"$QOR_ROOT/scripts/setup.sh"
"$QOR_ROOT/scripts/build.sh" win
out="$QOR_BUILD/package"
mkdir -p "$out"
(cd "$QOR_BUILD/win" && cpack -G ZIP --config CPackConfig.cmake -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/lenticular-*-win32.zip
