#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest. Its output goes through a file:
# a Wine background process that the program happens to start (the prefix's
# desktop or a service) inherits the program's output handles and outlives it,
# and on a pipe that keeps ctest waiting until the test's timeout.
out="$(mktemp)"
wine "$@" >"$out" 2>&1 </dev/null
status=$?
cat "$out"
rm -f "$out"
exit $status
