"""Window Info's source compiles with this project's own compiler under code
page 932: a program whose image, input box and button box have titles with
ソ, 表 and 能 (trail byte 0x5C) gives its layout's source with Ctrl+W; that
source, saved in code page 932, is the user setup of a second program built
with the project's MinGW toolchain against the project's libraries. The
second program must open the same layout, so its own Window Info gives the
same source."""

import os
import subprocess
import tempfile
import unittest

import qor_harness as harness

TITLE = "ソ表能"
FIRST_SETUP = """
\tQOR_OpenTextWindow(0, 0, 0, 198, 198);
\tQOR_CreateImageFL(1, "%(image)s", 300, 420, 64, 48, 100);
\tQOR_OpenInputBox(520, 0, 2);
\tQOR_SetInputBoxTitle(0, "%(field)s");
\tQOR_SetInputBoxTitle(1, "plain");
\tQOR_OpenButtonBox(300, 0, 2, 1);
\tQOR_SetButtonBoxTitle(0, "%(button)s");
\tQOR_SetButtonBoxTitle(1, "ok");
"""

PROGRAM = """#include "qorlib.h"
void UserSetup() {
%s
}
void UserMain() {}
int UserCommandLine(int, wchar_t**, int*) { return -1; }
"""


def octal(text):
    """The text's code page 932 bytes as octal escapes: the first program's
    own source must not depend on the fix under test."""
    return "".join("\\%03o" % b if b >= 0x80 or b == 0x5C else chr(b) for b in text.encode("cp932"))


def build(setup, folder, name):
    """The program with `setup` as its user setup, its source in code page
    932, built like lenticular.exe (the toolchain of cmake/mingw-i686.cmake,
    static, Unicode entry)."""
    source = os.path.join(folder, name + ".cpp")
    with open(source, "wb") as f:
        f.write((PROGRAM % setup).encode("cp932"))
    exe = os.path.join(folder, name + ".exe")
    win = harness.BUILD
    command = ["i686-w64-mingw32-g++-posix", "-std=c++20", "-O1", "-DUNICODE", "-D_UNICODE", "-DNOMINMAX",
               "-D_WIN32_WINNT=0x0601", "-I", os.path.join(harness.SOURCE, "include"), "-I", harness.SOURCE,
               source, os.path.join(harness.SOURCE, "core", "app", "entry_win.cpp"), "-o", exe,
               os.path.join(win, "libqorlib.a"),
               "-lz", "-lgdiplus", "-lcomdlg32", "-lshlwapi", "-lshell32", "-lgdi32", "-luser32", "-lkernel32",
               "-static", "-static-libgcc", "-static-libstdc++", "-mwindows", "-municode"]
    result = subprocess.run(command, capture_output=True, text=True, timeout=240)
    assert result.returncode == 0, f"{name} does not compile:\n{result.stderr[-3000:]}"
    return exe


def window_info(exe, env):
    """The source that Ctrl+W in the program's text window puts on the clipboard."""
    with harness.Program(exe=exe, env=env) as app:
        app.main_window()
        text = app.window("^TextWindow 0$")
        harness.set_clipboard("before Window Info")
        app.key(text, "ctrl+w")
        got = [None]

        def copied():
            got[0] = harness.clipboard()
            return got[0] not in (None, "before Window Info")
        harness.wait_until(copied, timeout=10, interval=0.2, what="Window Info's source")
        return got[0]


class GeneratedSourceCompiles(unittest.TestCase):
    def test_generated_source_compiles(self):
        locpath = os.path.join(harness.BUILD, "..", "locale")
        assert os.path.isdir(os.path.join(locpath, "ja_JP.UTF-8")), "run scripts/setup.sh: no ja_JP locale"
        env = {"LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8", "LOCPATH": locpath}
        failures = []
        with tempfile.TemporaryDirectory(prefix="qor-source-") as folder:
            first = build(FIRST_SETUP % {"image": octal(TITLE), "field": octal("表"), "button": octal("能 ok")},
                          folder, "first")
            source = window_info(first, env)
            # Nothing but ASCII: these titles mean the same bytes to every compiler.
            for title in (TITLE, "表", "能 ok"):
                if '"' + octal(title).replace("\\134", "\\\\") + '"' not in source:
                    failures.append(f"{title!r} is not written byte for byte:\n{source}")
            if '"plain"' not in source:
                failures.append(f"an ASCII title is not left readable:\n{source}")
            second = build(source, folder, "second")
            again = window_info(second, env)
            if again != source:
                failures.append(f"the recreated layout differs:\nfirst:\n{source}\nsecond:\n{again}")
        harness.expect_no_failures(self, failures)


if __name__ == "__main__":
    unittest.main()
