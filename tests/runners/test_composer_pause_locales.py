"""The composer's request for a stereo pair reads the same under a Japanese
(code page 932) and an English system: the Win32 test that reads the Pause
box's text runs once under each locale (each process takes its code page
from its own LANG)."""

import os
import re
import subprocess
import unittest

import qor_harness as harness

TEST = "ComposerPauseSerial.*"


def run_under(lang, locpath=None):
    env = dict(os.environ, LANG=lang, LC_ALL=lang)
    if locpath:
        env["LOCPATH"] = locpath
    out = subprocess.run(["wine", os.path.join(harness.BUILD, "win_tests.exe"), f"--gtest_filter={TEST}"],
                         cwd=harness.BUILD, env=env, capture_output=True, text=True, timeout=90,
                         stdin=subprocess.DEVNULL)
    page = re.search(r"ANSI code page (\d+)", out.stdout)
    assert out.returncode == 0 and "[  PASSED  ] 1 test" in out.stdout, f"{lang}:\n{out.stdout[-2000:]}"
    return int(page.group(1)) if page else None


class ComposerPauseLocales(unittest.TestCase):
    def test_composer_pause_locales(self):
        locpath = os.path.join(harness.BUILD, "..", "locale")
        assert os.path.isdir(os.path.join(locpath, "ja_JP.UTF-8")), "run scripts/setup.sh: no ja_JP locale"
        page = run_under("ja_JP.UTF-8", locpath)
        assert page == 932, f"the Japanese run used code page {page}"
        page = run_under("en_US.UTF-8")
        assert page != 932, "the English run used code page 932"


if __name__ == "__main__":
    unittest.main()
