"""Stop during a composer run, then Paint from the output window's tools
menu: the run goes on (the composer ends only on "break"), and the pick
waits for its point, as it does in a run that was never stopped. A Stop
from before the pick belongs to the run, not to the pick. The main
window's status label shows the pick's prompt for as long as it waits.

Stop is typed into the output window (C, passed on to the main window), as
a person with the output in front of them does."""

import os
import time
import unittest

import qor_harness as harness

OUTPUT = (800, 480)
PAINT = 11  # the tools menu's last item, by the Down presses that reach it
WAITS = 1.5  # seconds a person takes to click the point
WHITE = (255, 255, 255)  # Paint's colour until one is chosen


class PickAfterStop(unittest.TestCase):
    def test_pick_after_stop_waits(self):
        sample = os.path.join(harness.SOURCE, "samples", "stereo_pair.png")
        with harness.Program(harness.to_windows_path(sample)) as app:
            app.main_window()
            harness.titled_window(app, r"^000 stereo_pair\.png")
            harness.Composer(app, sample).start()
            output = harness.titled_window(app, r"^Hello,there!\(100%\)$", timeout=30)
            ox, oy = harness.client_origin(output, *OUTPUT)
            harness.wait_for_picture(app, output, OUTPUT, what="the run's first render")
            shot = os.path.join(app.cwd, "shot.png")
            point = ox + 250, oy + 170
            self.assertNotEqual(harness.pixel(app.screenshot(shot), *point), WHITE, "pick another point")
            app.activate(output)
            harness.xdo("key", "c")  # Stop
            # Nothing on the screen shows the run's end: give the control loop
            # the time to take the key in.
            time.sleep(0.5)
            base = harness.visible_windows()
            harness.move_pointer(*point)
            harness.xdo("keydown", "ctrl")
            harness.xdo("click", 3)
            harness.xdo("keyup", "ctrl")
            harness.wait_until(lambda: len(harness.visible_windows() - base) == 1, what="the tools menu")
            harness.xdo("key", "--delay", 60, *["Down"] * PAINT, "Return")
            harness.wait_until(lambda: not (harness.visible_windows() - base), what="the menu to close")
            time.sleep(WAITS)  # the behaviour under test: the pick waits for its point
            harness.click(*point)
            try:
                harness.wait_until(lambda: harness.pixel(app.screenshot(shot), *point) == WHITE, timeout=5, interval=0.2,
                               what="the painted point")
            except TimeoutError:
                raise AssertionError("the pick did not wait for its point: the click painted nothing") from None


if __name__ == "__main__":
    unittest.main()
