# Shared settings of the scripts (sourced).
QOR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QOR_BUILD="${QOR_BUILD:-$QOR_ROOT/build}"
# QOR_WINEPREFIX names another prefix (the run script's own test uses one).
export WINEPREFIX="${QOR_WINEPREFIX:-$QOR_BUILD/wineprefix}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
QOR_LOCPATH="$QOR_BUILD/locale"
# The harness that tests and scripts share, imported as qor_harness.
export PYTHONPATH="$QOR_ROOT/tests/harness${PYTHONPATH:+:$PYTHONPATH}"
# JOBS may be set from outside to share a machine with other builds.
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Starts an Xvfb of our own on a free display and exports DISPLAY; the
# screen is 1920x1080x24 unless given (start_xvfb 2560x1600x24).
start_xvfb() {
  local n screen="${1:-1920x1080x24}"
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    QOR_XVFB_PID=$!
    # Two scripts may pick the same free number at once: the display is ours
    # only when its lock file names our server (the other one then exits).
    for _ in $(seq 1 100); do
      # The socket shows before the server takes connections; a Wine
      # process that finds no display then spoils the prefix until its
      # wineserver ends (every later window fails): wait for an answer.
      if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" = "$QOR_XVFB_PID" ] &&
        DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$QOR_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
  done
  echo "could not start Xvfb" >&2
  return 1
}

stop_xvfb() {
  [ -n "${QOR_XVFB_PID:-}" ] && kill "$QOR_XVFB_PID" 2>/dev/null || true
}

# Starts the prefix's services and its desktop once, outside any test
# runner's pipes (a Wine service started from inside a test keeps that test's
# output open, and ctest then waits for it until the timeout).
warm_wine() {
  # A wineserver of this prefix still running (the last run's, still
  # shutting down after its wineserver -k) serves the display it started
  # with, now gone: every window of this run would fail. End it and wait.
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  timeout 20 wineserver -w >/dev/null 2>&1 || true
  timeout 30 wineserver -p >/dev/null 2>&1 || true
  timeout 60 wine cmd /c exit >/dev/null 2>&1 </dev/null || true
  local warm="$QOR_BUILD/win/warm_desktop_win.exe"
  [ -f "$warm" ] && { timeout 60 wine "$warm" >/dev/null 2>&1 </dev/null || true; }
}

# Runs a Python driver of the built lenticular.exe (with the end-to-end
# helpers' environment) on a fresh Xvfb and a warm prefix, both ended after.
drive_program() {
  start_xvfb
  trap 'timeout 20 wineserver -k >/dev/null 2>&1 || true; stop_xvfb' EXIT
  warm_wine
  QOR_EXE="$QOR_BUILD/win/lenticular.exe" QOR_BUILD="$QOR_BUILD/win" QOR_SOURCE="$QOR_ROOT" python3 "$@"
}
