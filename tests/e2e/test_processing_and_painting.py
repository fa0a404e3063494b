"""A person paints and processes a picture through the image window's tools
menu (Ctrl with a right click): a box drawn with two clicks and Paint
inside it fill exactly the box's inside; Ctrl+R and two clicks open a new
window titled by the corners with those pixels; Test Pattern > RGB shows
the pattern; Process > R. Rotate turns the window and its picture."""

import os
import tempfile
import unittest

import qor_harness as harness

NAVY, WHITE, BAND = (0, 0, 128), (255, 255, 255), (255, 255, 127)  # BAND: navy under the XOR rubber band


class ProcessingAndPainting(unittest.TestCase):
    def test_processing_and_painting(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-painting-", ignore_cleanup_errors=True) as work:
            picture = os.path.join(work, "navy.png")
            harness.run(harness.CONVERT, "-size", "300x200", "xc:navy", picture)
            shot = os.path.join(work, "shot.png")
            checks = 0
            with harness.Program(harness.to_windows_path(picture)) as app:
                app.main_window()
                image = app.window(r"^000 navy\.png\(100%\)$")
                ox, oy = harness.client_origin(image, 300, 200)

                def at(x, y, window_origin=None):
                    gx, gy = window_origin or (ox, oy)
                    return harness.pixel(app.screenshot(shot), gx + x, gy + y)

                def shows(x, y, colour, what, window_origin=None):
                    harness.wait_until(lambda: at(x, y, window_origin) == colour, timeout=5, what=what)

                def choose(*keys):
                    """Opens the tools menu over the picture and walks it by keys."""
                    base = harness.open_popup(image, ox + 250, oy + 170, ctrl=True)
                    harness.xdo("key", "--delay", 60, *keys)
                    # Popup menus are the new windows without a name (a command may
                    # open named ones).
                    harness.wait_until(lambda: all(harness.window_name(w) for w in harness.visible_windows() - base),
                                   what="the menus to close")

                def click_until(x, y, taken, what):
                    """Clicks the picture until the pick shows it took the click (a
                    click that comes before the pick listens is lost)."""
                    for _ in range(3):
                        harness.click(ox + x, oy + y)
                        try:
                            return harness.wait_until(taken, timeout=2, what=what)
                        except TimeoutError:
                            pass
                    raise TimeoutError(what)

                def pick_rectangle(x0, y0, x1, y1):
                    click_until(x0, y0, lambda: at(x0, y0) == BAND, "the rubber band from the first click")
                    harness.click(ox + x1, oy + y1)

                shows(5, 5, NAVY, "the picture in its window")  # the window shows before its picture

                # Draw Box... > Normal from (40, 30) to (120, 90), then Paint inside.
                choose(*["Down"] * 7, "Right", "Return")
                pick_rectangle(40, 30, 120, 90)
                shows(40, 30, WHITE, "the box's corner in white")
                choose(*["Down"] * 11, "Return")
                click_until(80, 60, lambda: at(80, 60) == WHITE, "the box's inside painted")
                screen = app.screenshot(shot)
                row = [harness.pixel(screen, ox + x, oy + 60) for x in range(30, 131)]
                column = [harness.pixel(screen, ox + 80, oy + y) for y in range(20, 101)]
                assert row == [NAVY] * 10 + [WHITE] * 81 + [NAVY] * 10, "row 60 across the box"
                assert column == [NAVY] * 10 + [WHITE] * 61 + [NAVY] * 10, "column 80 down the box"
                checks += 1

                # Ctrl+R and two clicks: the clip of (20, 20)-(139, 119).
                app.key(image, "ctrl+r")
                pick_rectangle(20, 20, 139, 119)
                clip = app.window(r"^\(20,20\)-\(139,119\)\(100%\)$")
                cx, cy = harness.client_origin(clip, 120, 100)
                shows(20, 10, WHITE, "the box's corner in the clip", (cx, cy))
                screen = app.screenshot(shot)
                for (x, y), colour in (((10, 5), NAVY), ((60, 40), WHITE), ((119, 99), NAVY), ((100, 70), WHITE)):
                    assert harness.pixel(screen, cx + x, cy + y) == colour, f"clip pixel ({x}, {y})"
                app.key(clip, "ctrl+q")
                harness.wait_until(lambda: not harness.windows_named(r"^\(20,20\)", app.process.pid), what="the clip to close")
                checks += 1

                # Test Pattern... > RGB over the whole picture.
                choose("Down", "Down", "Down", "Right", "Return")
                shows(0, 0, (0, 0, 255), "the pattern's blue top-left corner")
                screen = app.screenshot(shot)
                corners = {(299, 0): (254, 0, 103), (0, 199): (0, 253, 154), (299, 199): (254, 253, 2)}
                for (x, y), colour in corners.items():
                    assert harness.pixel(screen, ox + x, oy + y) == colour, f"pattern at ({x}, {y})"
                checks += 1

                # Process... > R. Rotate: the window becomes 200 x 300 and the old
                # top-left corner is at its top right.
                _, _, width, height = harness.geometry(image)
                choose("Down", "Right", "Down", "Return")
                turned = harness.wait_until(
                    lambda: [w for w in harness.windows_named(r"^000 navy\.png\(100%\)$", app.process.pid)
                             if harness.geometry(w)[2:] == (width - 100, height + 100)],
                    what="the turned window")[0]
                ox, oy = harness.client_origin(turned, 200, 300)
                shows(199, 0, (0, 0, 255), "the old top-left corner at the top right")
                screen = app.screenshot(shot)
                for (x, y), colour in {(0, 0): (0, 253, 154), (0, 299): (254, 253, 2)}.items():
                    assert harness.pixel(screen, ox + x, oy + y) == colour, f"turned picture at ({x}, {y})"
                checks += 1


if __name__ == "__main__":
    unittest.main()
