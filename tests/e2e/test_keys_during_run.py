"""During a composer run, keys reach the window a person clicked, as they do
between runs: Start is pressed on the main window, the run opens its output
window, a click on that window and a Ctrl+right click there open the tools
menu, and Down, Down, Down, Right, Return choose Test Pattern > RGB, which
paints the pattern into the output.

The clicks here are plain ones: the helpers' activate() falls back to
giving a window the X focus as a window manager would, which would hide a
window that Win32 made active while the keys still went elsewhere."""

import os
import unittest

import qor_harness as harness

BLUE = (0, 0, 255)  # the RGB pattern's top-left corner
OUTPUT = (800, 480)  # the output image at the composer's defaults


class KeysDuringRun(unittest.TestCase):
    def test_keys_during_run(self):
        sample = os.path.join(harness.SOURCE, "samples", "stereo_pair.png")
        with harness.Program(harness.to_windows_path(sample)) as app:
            main_window = app.main_window()
            app.window(r"^000 stereo_pair\.png")
            app.key(main_window, "alt+s")  # Start, with the main window active
            output = harness.wait_until(lambda: app.titled(r"^Hello,there!\(100%\)$"), timeout=30,
                                    what="the output window")[0]
            ox, oy = harness.client_origin(output, *OUTPUT)
            harness.wait_for_picture(app, output, OUTPUT, what="the run's first render")

            harness.click(ox + 200, oy + 150)
            harness.wait_until(lambda: harness.focused_window() == output, timeout=5, what="the output window active")
            base = harness.visible_windows()
            harness.move_pointer(ox + 250, oy + 170)
            harness.xdo("keydown", "ctrl")
            harness.xdo("click", 3)
            harness.xdo("keyup", "ctrl")
            harness.wait_until(lambda: len(harness.visible_windows() - base) == 1, what="the tools menu")
            harness.xdo("key", "--delay", 60, "Down", "Down", "Down", "Right", "Return")
            try:
                harness.wait_until(lambda: all(harness.window_name(w) for w in harness.visible_windows() - base), timeout=5,
                               what="the menus to close")
            except TimeoutError:
                focus = harness.focused_window()
                raise AssertionError(f"the tools menu ignored the keys (X focus on {harness.window_name(focus)!r})")
            shot = os.path.join(app.cwd, "shot.png")
            harness.wait_until(lambda: harness.pixel(app.screenshot(shot), ox, oy) == BLUE, timeout=5,
                           what="the RGB pattern in the output window")


if __name__ == "__main__":
    unittest.main()
