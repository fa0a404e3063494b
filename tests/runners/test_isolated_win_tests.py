#!/usr/bin/env python3
"""The Win32 tests that need the display's keyboard and mouse, or the
clipboard, to themselves (suites named *Isolated, which skip themselves
anywhere else): each runs here in a process of its own, one after another,
with QOR_ISOLATED set. They are found with --gtest_list_tests, so a new one
is never left out; finding none is a failure. The code page 932 ones are
test_double_byte_bounds.py's."""
import os
import unittest

import qor_harness as harness

FILTER = "*Isolated.*-DoubleByte*"


class IsolatedWinTests(unittest.TestCase):
    def test_isolated_win_tests(self):
        env = dict(os.environ, QOR_ISOLATED="1")
        names = harness.win_test_names(FILTER, env)
        if not names:
            harness.expect_no_failures(self, ["no isolated tests found"])
        failures = []
        for name in names:
            passed, output = harness.run_win_test(name, env)
            if not passed:
                failures.append(f"{name}:\n{output[-3000:]}")
        harness.expect_no_failures(self, failures)


if __name__ == "__main__":
    unittest.main()
