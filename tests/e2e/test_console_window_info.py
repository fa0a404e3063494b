"""A person uses the composer's text window: Ctrl+W puts the layout's source
on the clipboard (read from X with xclip, as another program would paste
it); Start Log from the popup menu, then Space, "help" and Enter run the
command console, whose command list lands in the log, and Ctrl+C copies the
log."""

import glob
import os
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

            client = (*harness.client_origin(text, 198, 198), 198, 198)  # the composer's text window 0
            app.activate(text)
            before = harness.screen_bytes(app, client)
            harness.xdo("key", "space")
            harness.wait_for_change(app, client, before, "the console's prompt")
            harness.xdo("type", "--delay", 60, "help")
            harness.xdo("key", "Return")
            # The log reaches the clipboard as far as it has been written:
            # copy again until the command's whole answer is in it.
            copied = [None]

            def whole_log_copied():
                app.key(text, "ctrl+c")
                copied[0] = harness.clipboard()
                return copied[0] == HELP_LOG
            try:
                harness.wait_until(whole_log_copied, timeout=10, interval=0.3, what="the copied log")
            except TimeoutError:
                raise AssertionError(f"the copied log: the clipboard holds {copied[0]!r}, expected {HELP_LOG!r}")

            app.key(main_window, "x")
            assert app.wait_exit(10) == 0
            log = glob.glob(os.path.join(app.cwd, "QORLIB?0.LOG"))[0]
            with open(log, "rb") as f:
                logged = f.read()
            assert logged == HELP_LOG.replace("\n", "\r\n").encode(), f"the log holds {logged!r}"


if __name__ == "__main__":
    unittest.main()
