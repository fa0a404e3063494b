#!/usr/bin/env python3
"""Without an X display Wine cannot make the main window: the program must
say so on standard error and end with exit code 1 within seconds, instead of
waiting for ever in its message loop."""
import os
import subprocess
import time
import unittest

import qor_harness as harness


class StartWithoutDisplay(unittest.TestCase):
    def test_start_without_display(self):
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        t0 = time.monotonic()
        try:
            out = subprocess.run(["wine", harness.EXE], env=env, capture_output=True, text=True, timeout=30,
                                 stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            self.fail("still running after 30 s")
        elapsed = time.monotonic() - t0
        problems = []
        if out.returncode != 1:
            problems.append(f"exit code {out.returncode}, expected 1")
        if elapsed > 10:
            problems.append(f"took {elapsed:.1f} s")
        if "main window could not be created" not in out.stderr:
            problems.append(f"no message on standard error: {out.stderr[-500:]!r}")
        harness.expect_no_failures(self, ["; ".join(problems)] if problems else [])


if __name__ == "__main__":
    unittest.main()
