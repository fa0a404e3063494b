"""The lens grid anchored to the screen. The composer runs on a source
whose left view is white and right view black; key L in the output window
locks the grid to the screen. Dragged by a few offsets (odd ones among
them), the output window shows its stripes where they were on the screen:
in screen coordinates the captures agree wherever both windows show
rendered pixels, anti-aliased blends included. L again unlocks it, and the
stripes then travel with the window."""

import os
import tempfile
import time
import unittest

import qor_e2e as e2e
from test_composer_run import Composer, window

W, H = 240, 120  # the output's size; H a multiple of 3: every row is rendered
PASS = 2.5       # seconds for the control loop to see a move or a key and render


def rendered_rgb(app, output, work, name):
    """(client x, client y, rows of (r, g, b)) of the output window on the screen."""
    ox, oy = e2e.client_origin(output, W, H)
    shot = app.screenshot(os.path.join(work, name + ".png"))
    crop = os.path.join(work, name + "-output.png")
    e2e.run(e2e.CONVERT, shot, "-crop", f"{W}x{H}+{ox}+{oy}", "+repage", crop)
    return ox, oy, e2e.picture_pixels(crop)


def screen_pixels(capture):
    """{(screen x, screen y): rgb} for the pixels a render writes: right of
    the slanted black corner the stable renderer leaves, whose first column
    it blends with black."""
    ox, oy, data = capture
    pixels = {}
    for y in range(H):
        for x in range(W):
            if 3 * x <= y + 4:
                continue
            i = 3 * (y * W + x)
            pixels[(ox + x, oy + y)] = data[i:i + 3]
    return pixels


def disagreements(a, b):
    pa, pb = screen_pixels(a), screen_pixels(b)
    both = pa.keys() & pb.keys()
    return len(both), sum(1 for p in both if pa[p] != pb[p])


class ScreenLockedGrid(unittest.TestCase):
    def test_stripes_stand_still_on_the_screen(self):
        failures = []
        with tempfile.TemporaryDirectory(prefix="qor-e2e-lock-", ignore_cleanup_errors=True) as work:
            source = os.path.join(work, "white_black.png")
            e2e.run(e2e.CONVERT, "-size", "200x120", "xc:white", "-size", "200x120", "xc:black", "+append", source)
            with e2e.Program("--width", str(W), "--height", str(H), "--pitch", "7.37",
                             e2e.to_windows_path(source)) as app:
                app.main_window()
                window(app, r"^000 white_black\.png")
                c = Composer(app, source)
                c.start()
                output = window(app, r"^Hello,there!\(100%\)$", timeout=30)
                app.activate(output)
                e2e.xdo("key", "l")
                time.sleep(PASS)
                before = rendered_rgb(app, output, work, "locked")
                assert before[2] != b"\0" * (3 * W * H), "the output shows nothing"
                for dx, dy in ((1, 0), (0, 1), (3, 5), (-7, 2), (12, -5)):
                    app.drag_caption(output, dx, dy)
                    time.sleep(PASS)
                    after = rendered_rgb(app, output, work, f"moved{dx}_{dy}")
                    if (after[0], after[1]) == (before[0], before[1]):
                        failures.append(f"({dx},{dy}): the window did not move")
                        continue
                    compared, differing = disagreements(before, after)
                    if compared < W * H // 2 or differing:
                        failures.append(f"moved by ({after[0] - before[0]},{after[1] - before[1]}): "
                                        f"{differing} of {compared} screen pixels changed")
                    before = after
                # Unlocked, the stripes move with the window again.
                app.activate(output)
                e2e.xdo("key", "l")
                time.sleep(PASS)
                unlocked = rendered_rgb(app, output, work, "unlocked")
                app.drag_caption(output, 1, 0)
                time.sleep(PASS)
                moved = rendered_rgb(app, output, work, "unlocked_moved")
                compared, differing = disagreements(unlocked, moved)
                if moved[:2] == unlocked[:2] or differing == 0:
                    failures.append("unlocked, the stripes stood still on the screen")
        e2e.expect_no_failures(self, failures)


if __name__ == "__main__":
    unittest.main()
