"""A person runs the composer on the sample stereo pair: Start from the menu
bar lays out the source, working and output windows; "cap" writes
lenti_test.png into the current directory, equal pixel for pixel to what the
composer's renderers define for that source (computed by the native
lenticular-render from the same file) and to what lenticular.exe --render
writes without windows; "Beta", "pitch+", "AA" and a new Width change the
capture as defined; "break" closes the three image windows, and the next
Start asks for a new stereo pair in a "Pause" box."""

import os
import time
import unittest

import qor_harness as harness

PASS = 2.2  # seconds for the control loop to take a change in and render it

class ComposerRun(unittest.TestCase):
    def test_composer_run(self):
        assert os.path.exists(harness.RENDER_TOOL), f"build the native tools first: {harness.RENDER_TOOL}"
        sample = os.path.join(harness.SOURCE, "samples", "stereo_pair.png")
        with harness.Program(harness.to_windows_path(sample)) as app:
            app.main_window()
            source = harness.titled_window(app, r"^000 stereo_pair\.png")
            c = harness.Composer(app, sample)

            c.start()
            output = harness.titled_window(app, r"^Hello,there!\(100%\)$", timeout=30)
            work = harness.titled_window(app, r"^work\(10%\)$")
            assert harness.geometry(source)[:2] == (0, 232), f"source window at {harness.geometry(source)[:2]}"
            assert harness.geometry(work)[:2] == (0, 300), f"working window at {harness.geometry(work)[:2]}"
            assert harness.geometry(output)[:2] == (0, 232), f"output window at {harness.geometry(output)[:2]}"

            stable = c.capture()
            harness.assert_same(stable, c.expected(), "stable renderer")
            harness.assert_same(stable, c.windowless(), "--render of the sample")

            c.button(15)  # "Beta"
            c.capture_until(c.expected(beta=1), "Beta renderer")

            c.button(14)  # "stable"
            c.button(1)   # "pitch+": 17.33 + 0.1, shown and read back as 17.43
            pitched = c.capture_until(c.expected(pitch="17.43"), "pitch+")
            assert pitched[2] != stable[2], "pitch+ left the output as it was"

            c.button(12)  # "AA" off
            c.capture_until(c.expected(pitch="17.43", aa=0), "AA off")

            c.type_field(0, "1920")
            c.capture_until(c.expected(width=1920, pitch="17.43", aa=0), "Width 1920")

            # A working image for 300000 views cannot be made: the old one stays,
            # and the run goes on; a View_num of 0 is refused.
            c.type_field(2, "300000")
            c.type_field(3, "0")
            # Nothing shows that the run has taken in a refused value: give
            # its control loop the time of a pass.
            time.sleep(PASS)
            assert app.process.poll() is None, "the program ended"
            assert c.capture()[:2] == (1920, 480)

            c.button(6)  # "break"
            harness.wait_until(lambda: not (app.titled(r"^Hello,there!") or app.titled(r"^work\(")
                                        or app.titled(r"^000 ")), timeout=10, what="the image windows to close")

            # The second Start by the main window's S key (the first used the
            # menu bar); Start is ignored until the last run has wound up.
            for _ in range(3):
                c.start("s")
                try:
                    pause = harness.titled_window(app, "^Pause$", timeout=5)
                    break
                except TimeoutError:
                    pass
            else:
                raise AssertionError("the second Start showed no Pause box")
            assert not app.titled(r"^Hello,there!"), "a run without a source opened the output window"
            # The box takes the keyboard as it opens; clicking its caption first
            # is the fallback.
            try:
                harness.wait_until(lambda: harness.focused_window() == pause, timeout=5, what="the Pause box's focus")
            except TimeoutError:
                pass
            harness.xdo("key", "Return")
            try:
                harness.wait_until(lambda: not app.titled("^Pause$"), timeout=3, what="the Pause box to close")
            except TimeoutError:
                app.key(pause, "Return")
                harness.wait_until(lambda: not app.titled("^Pause$"), timeout=10, what="the Pause box to close")


if __name__ == "__main__":
    unittest.main()
