#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks and prepares the Wine prefix
# that belongs to the build directory. Safe to run again: it only adds what
# is missing.
set -euo pipefail
source "$(dirname "$0")/common.sh"

packages=(cmake make g++ g++-mingw-w64-i686 googletest libgtest-dev libbenchmark-dev
          clang-14 libclang-rt-14-dev libpng-dev libjpeg62-turbo-dev
          wine wine32:i386 wine64 fonts-wine libxfixes3:i386 xvfb xdotool x11-utils
          imagemagick xclip python3 python3-xlib fonts-ipafont-gothic locales)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  # With recommends: 32-bit Wine needs the X libraries it only recommends.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# A Japanese locale of our own, for the code page 932 tests.
if [ ! -d "$QOR_LOCPATH/ja_JP.UTF-8" ]; then
  mkdir -p "$QOR_LOCPATH"
  localedef -i ja_JP -f UTF-8 "$QOR_LOCPATH/ja_JP.UTF-8" || echo "setup: no ja_JP locale (tests fall back)"
fi

# The build's own 32-bit Wine prefix, booted once, headless.
if [ ! -f "$WINEPREFIX/.qor-ready" ]; then
  echo "setup: creating Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  timeout 180 env DISPLAY= wineboot --init >/dev/null 2>&1 || true
  timeout 60 wineserver -w || true
  reg() { timeout 60 env DISPLAY= wine reg add "$@" /f >/dev/null 2>&1; }
  # No window manager on Xvfb: Wine draws frames itself and moves the focus.
  reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
  reg 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N
  # A crash ends the process instead of waiting in the debugger's dialog.
  reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
  timeout 60 wineserver -w || true
  touch "$WINEPREFIX/.qor-ready"
fi
