"""A person uses the composer's text window: Ctrl+W puts the layout's source
on the clipboard (read from X with xclip, as another program would paste
it); Start Log from the popup menu, then Space, "help" and Enter run the
command console, whose command list lands in the log, and Ctrl+C copies the
log."""

import glob
import os
import subprocess
import sys
import time
import unittest

import qor_harness as harness

BUTTONS = ["pitch-", "pitch+", "pitch-0.01", "pitch+0.01", "pitch-0.001", "pitch+0.001", "break", "cap",
           "pic-", "pic+", "view-", "view+", "AA", "reverse", "stable", "Beta"]
FIELDS = ["Width", "Height", "Pic_num", "View_num", "Pitch"]

START_UP_SOURCE = "".join(
    "\t" + line + "\n" for line in
    ["// QORLIB --- Automatic Source Generator",
     "// [Text Window]",
     "QOR_OpenTextWindow(0,0,0,198,198);",
     "// [Input Box]",
     "QOR_OpenInputBox(422,0,5);",
     "QOR_ResizeInputBox(80,70);"]
    + [f'QOR_SetInputBoxTitle({i},"{t}");' for i, t in enumerate(FIELDS)]
    + ["// [Button Box]",
       "QOR_OpenButtonBox(206,0,2,8);",
       "QOR_ResizeButtonBox(208,244);"]
    + [f'QOR_SetButtonBoxTitle({i},"{t}");' for i, t in enumerate(BUTTONS)]
    + ["QOR_SetForeground(QORMAINWINDOW);"])

HELP_LOG = "Cmd>help\nCommand list:exit help start ver color\n"


def clipboard_becomes(expected, what):
    last = [None]

    def check():
        last[0] = harness.clipboard()
        return last[0] == expected
    try:
        harness.wait_until(check, timeout=10, interval=0.2, what=what)
    except TimeoutError:
        raise AssertionError(f"{what}: the clipboard holds {last[0]!r}, expected {expected!r}")


class ConsoleWindowInfo(unittest.TestCase):
    def test_console_window_info(self):
        with harness.Program() as app:
            main_window = app.main_window()
            text = app.window("^TextWindow 0$")

            harness.set_clipboard("before Window Info")
            app.key(text, "ctrl+w")
            clipboard_becomes(START_UP_SOURCE, "Window Info's source")
            assert START_UP_SOURCE.count("\n") == 31

            # Start Log: the popup's fourth item (the separator is skipped).
            x, y, w, h = harness.geometry(text)
            harness.open_popup(text, x + w // 2, y + h // 2)
            harness.xdo("key", "--delay", 80, "Down", "Down", "Down", "Down", "Return")
            harness.wait_until(lambda: glob.glob(os.path.join(app.cwd, "QORLIB?0.LOG")), timeout=5,
                           what="the log file")

            app.key(text, "space")
            time.sleep(0.3)
            harness.xdo("type", "--delay", 60, "help")
            harness.xdo("key", "Return")
            time.sleep(0.5)
            app.key(text, "ctrl+c")
            clipboard_becomes(HELP_LOG, "the copied log")

            app.key(main_window, "x")
            assert app.wait_exit(10) == 0
            log = glob.glob(os.path.join(app.cwd, "QORLIB?0.LOG"))[0]
            with open(log, "rb") as f:
                logged = f.read()
            assert logged == HELP_LOG.replace("\n", "\r\n").encode(), f"the log holds {logged!r}"


if __name__ == "__main__":
    unittest.main()
