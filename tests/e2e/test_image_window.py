"""A person works in an image window: a right click opens the window menu,
Ctrl with a right click the tools menu, Esc closes them and the picture is
as it was (the click that opened the menu chose nothing); Ctrl with the wheel
and Ctrl with keypad + zoom, as the caption shows; a picture dropped onto the
window replaces its pixels from the top-left corner."""

import os
import tempfile
import time
import unittest

import qor_harness as harness


class ImageWindow(unittest.TestCase):
    def test_image_window(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-imagewin-", ignore_cleanup_errors=True) as work:
            picture = os.path.join(work, "pic.png")
            green = os.path.join(work, "green.png")
            # 8 bits a channel, as the window shows them.
            harness.run(harness.CONVERT, "-size", "300x200", "gradient:red-blue", "-depth", "8", picture)
            harness.run(harness.CONVERT, "-size", "40x30", "xc:lime", green)
            checks = 0
            with harness.Program(harness.to_windows_path(picture)) as app:
                app.main_window()
                image = app.window(r"^000 pic\.png\(100%\)$")
                ox, oy = harness.client_origin(image, 300, 200)
                samples = [(5, 5), (150, 100), (290, 190)]
                # At 100% the window shows the file's own pixels. It shows before
                # its picture is loaded and paints it a moment later: wait for them.
                colours = [harness.pixel(picture, px, py) for px, py in samples]
                before = os.path.join(work, "before.png")

                def painted():
                    app.screenshot(before)
                    return [harness.pixel(before, ox + px, oy + py) for px, py in samples] == colours
                harness.wait_until(painted, timeout=10, interval=0.2, what="the picture in its window")

                # The window menu has no submenu: Down then Right opens nothing more.
                # The tools menu's first item is "Process...": Right opens it.
                for ctrl, opened in ((False, 1), (True, 2)):
                    base = harness.open_popup(image, ox + 150, oy + 100, ctrl)
                    harness.xdo("key", "--delay", 60, "Down", "Right")
                    harness.wait_until(lambda: len(harness.visible_windows() - base) >= opened, what="the menus to open")
                    time.sleep(0.5)  # room for a popup too many to show: nothing to wait for when none comes
                    assert len(harness.visible_windows() - base) == opened, \
                        f"{'tools' if ctrl else 'window'} menu: {len(harness.visible_windows() - base)} popups after Right"
                    # One Escape for each open menu, the next once it has closed:
                    # an Escape that came after the last menu had gone would reach
                    # the image window, which passes it on to the main window as Exit.
                    for still_open in range(opened - 1, -1, -1):
                        harness.xdo("key", "Escape")
                        harness.wait_until(lambda: len(harness.visible_windows() - base) == still_open,
                                       what="a menu to close")
                    checks += 1
                # The window repaints where the menus were once the worker takes its messages.
                after = os.path.join(work, "after.png")

                def shown():
                    app.screenshot(after)
                    return [harness.pixel(after, ox + px, oy + py) for px, py in samples]
                try:
                    harness.wait_until(lambda: shown() == colours, timeout=5, interval=0.3, what="the picture as it was")
                except TimeoutError:
                    raise AssertionError(f"the picture changed although no menu item was chosen: "
                                         f"{shown()} instead of {colours}")
                checks += 1

                # Ctrl+wheel towards the user zooms in, Ctrl+keypad + once more.
                app.activate(image)
                harness.move_pointer(ox + 150, oy + 100)
                harness.xdo("keydown", "ctrl")
                harness.xdo("click", 5)
                harness.xdo("keyup", "ctrl")
                harness.wait_until(lambda: harness.windows_named(r"^000 pic\.png\(111%\)$", app.process.pid),
                               timeout=5, what="the caption at 111%")
                harness.xdo("key", "ctrl+KP_Add")
                harness.wait_until(lambda: harness.windows_named(r"^000 pic\.png\(123%\)$", app.process.pid),
                               timeout=5, what="the caption at 123%")
                checks += 1

                # A dropped picture replaces the pixels it covers, from (0, 0).
                # The caption changes before the window repaints at the new zoom:
                # wait until (300, 200) shows a source row near 200 / 1.23 (the
                # gradient runs down the picture, one colour to a row).
                ox, oy = harness.client_origin(image, 369, 246)
                zoomed_rows = [harness.pixel(picture, 0, row) for row in range(161, 165)]
                before = os.path.join(work, "zoomed.png")

                def repainted():
                    p = harness.pixel(app.screenshot(before), ox + 300, oy + 200)
                    return p if p in zoomed_rows else None
                untouched = harness.wait_until(repainted, timeout=5, interval=0.2, what="the picture repainted at 123%")
                harness.drop_files(image, [green], ox + 150, oy + 100)
                shot = os.path.join(work, "dropped.png")
                harness.wait_until(lambda: harness.pixel(app.screenshot(shot), ox + 10, oy + 10) == (0, 255, 0),
                               timeout=5, what="the dropped picture on the screen")
                assert harness.pixel(shot, ox + 300, oy + 200) == untouched, "only the dropped picture's area changed"
                checks += 1


if __name__ == "__main__":
    unittest.main()
