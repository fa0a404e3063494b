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

import qor_e2e as e2e
from test_composer_run import Composer, window

OUTPUT = (800, 480)
PAINT = 11  # the tools menu's last item, by the Down presses that reach it
WAITS = 1.5  # seconds a person takes to click the point
WHITE = (255, 255, 255)  # Paint's colour until one is chosen


class PickAfterStop(unittest.TestCase):
    def test_pick_after_stop_waits(self):
        sample = os.path.join(e2e.SOURCE, "samples", "stereo_pair.png")
        with e2e.Program(e2e.to_windows_path(sample)) as app:
            app.main_window()
            window(app, r"^000 stereo_pair\.png")
            Composer(app, sample).start()
            output = window(app, r"^Hello,there!\(100%\)$", timeout=30)
            ox, oy = e2e.client_origin(output, *OUTPUT)
            time.sleep(1.5)  # the first render and a pass of the control loop
            shot = os.path.join(app.cwd, "shot.png")
            point = ox + 250, oy + 170
            self.assertNotEqual(e2e.pixel(app.screenshot(shot), *point), WHITE, "pick another point")
            app.activate(output)
            e2e.xdo("key", "c")  # Stop
            time.sleep(0.5)
            base = e2e.visible_windows()
            e2e.move_pointer(*point)
            e2e.xdo("keydown", "ctrl")
            e2e.xdo("click", 3)
            e2e.xdo("keyup", "ctrl")
            e2e.wait_until(lambda: len(e2e.visible_windows() - base) == 1, what="the tools menu")
            e2e.xdo("key", "--delay", 60, *["Down"] * PAINT, "Return")
            e2e.wait_until(lambda: not (e2e.visible_windows() - base), what="the menu to close")
            time.sleep(WAITS)
            e2e.click(*point)
            try:
                e2e.wait_until(lambda: e2e.pixel(app.screenshot(shot), *point) == WHITE, timeout=5, interval=0.2,
                               what="the painted point")
            except TimeoutError:
                raise AssertionError("the pick did not wait for its point: the click painted nothing") from None


if __name__ == "__main__":
    unittest.main()
