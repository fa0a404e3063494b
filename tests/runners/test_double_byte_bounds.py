"""Fixed ANSI buffers hold double-byte text cut at whole characters: the
DoubleByte* Win32 tests, which skip themselves under any code page but 932,
run here under a Japanese locale, one process each and one after another
(with QOR_ISOLATED set: the line input test needs the keyboard and the
clipboard to itself), and must really run."""

import os
import unittest

import qor_harness as harness

FILTER = "DoubleByte*"


def environment():
    locpath = os.path.join(harness.BUILD, "..", "locale")
    assert os.path.isdir(os.path.join(locpath, "ja_JP.UTF-8")), "run scripts/setup.sh: no ja_JP locale"
    return dict(os.environ, LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8", LOCPATH=locpath, QOR_ISOLATED="1")


class DoubleByteBounds(unittest.TestCase):
    def test_double_byte_bounds(self):
        env = environment()
        names = harness.win_test_names(FILTER, env)
        assert len(names) >= 4, f"DoubleByte tests not found: {names}"
        failures = []
        for name in names:
            passed, output = harness.run_win_test(name, env)
            if "ANSI code page 932" not in output:
                failures.append(f"{name}: did not run under code page 932\n{output[-1500:]}")
            elif not passed:
                failures.append(f"{name}:\n{output[-3000:]}")
        harness.expect_no_failures(self, failures)


if __name__ == "__main__":
    unittest.main()
