"""Pictures named on the command line (as Windows passes files dropped onto
the .exe) open at start as if dropped onto the main window: each in the next
image window, titled with its slot number and file name; a file that is not
a picture is skipped. The window shows the picture itself."""

import os
import shutil
import tempfile
import time
import unittest

import qor_harness as harness


class CommandLinePictures(unittest.TestCase):
    def test_command_line_pictures(self):
        sample = os.path.join(harness.SOURCE, "samples", "stereo_pair.png")
        with tempfile.TemporaryDirectory(prefix="qor-e2e-cmdline-", ignore_cleanup_errors=True) as work:
            notes = os.path.join(work, "notes.png")
            with open(notes, "w") as f:
                f.write("not a picture\n")
            other = os.path.join(work, "caf\u00e9.png")
            shutil.copy(sample, other)
            args = [harness.to_windows_path(p) for p in (sample, notes, other)]
            with harness.Program(*args) as app:
                app.main_window()
                first = harness.wait_until(lambda: app.titled(r"^000 stereo_pair\.png\(100%\)$"),
                                       what="the first picture's window")[0]
                second = harness.wait_until(lambda: app.titled("^001 caf\u00e9\\.png\\(100%\\)$"),
                                        what="the second picture's window")
                time.sleep(0.5)  # room for a third window: nothing to wait for when none comes
                assert not app.titled(r"^002 "), "the text file opened a window"
                # The last window opened is on top: the screen shows its picture.
                shot = app.screenshot(os.path.join(work, "screen.png"))
                x, y, w, h = harness.geometry(second[0])
                frame = (w - 1280) // 2
                top = y + h - 480 - frame        # below the caption and the top frame
                for px, py in ((40, 40), (500, 120), (1100, 300), (700, 460)):
                    got = harness.pixel(shot, x + frame + px, top + py)
                    want = harness.pixel(sample, px, py)
                    assert got == want, f"window pixel ({px},{py}) is {got}, the picture has {want}"
                assert first
                main = app.main_window()
                app.key(main, "x")
                assert app.wait_exit(10) == 0


if __name__ == "__main__":
    unittest.main()
