#!/usr/bin/env python3
"""Runs the Win32 tests of win_tests.exe whose Suite.Name matches a regular
expression and that must have the display to themselves (suites named
*Isolated, code page 932 ones left out), each in a process of its own, as
tests/runners/test_isolated_win_tests.py does. Prints one line a test; exits 0
when all passed, 1 when one failed, 2 when none matched.

    isolated_tests.py REGEX        (with QOR_BUILD, QOR_SOURCE, DISPLAY set)
"""
import os
import re
import sys

import qor_harness as harness

FILTER = "*Isolated.*-DoubleByte*"


def main():
    pattern = re.compile(sys.argv[1])
    env = dict(os.environ, QOR_ISOLATED="1")
    names = [n for n in harness.win_test_names(FILTER, env) if pattern.search(n)]
    if not names:
        return 2
    failed = 0
    for name in names:
        passed, output = harness.run_win_test(name, env)
        print(f"  {'passed' if passed else 'FAILED'} {name}", flush=True)
        if not passed:
            failed += 1
            print(output[-3000:], flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
