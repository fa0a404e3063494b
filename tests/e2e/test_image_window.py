"""A person works in an image window: a right click opens the window menu,
Ctrl with a right click the tools menu, Esc closes them and the picture is
as it was (the click that opened the menu chose nothing); Ctrl with the wheel
and Ctrl with keypad + zoom, as the caption shows; a picture dropped onto the
window replaces its pixels from the top-left corner."""

import os
import sys
import tempfile
import time

import qor_e2e as e2e


def main():
    with tempfile.TemporaryDirectory(prefix="qor-e2e-imagewin-", ignore_cleanup_errors=True) as work:
        picture = os.path.join(work, "pic.png")
        green = os.path.join(work, "green.png")
        e2e.run(e2e.CONVERT, "-size", "300x200", "gradient:red-blue", picture)
        e2e.run(e2e.CONVERT, "-size", "40x30", "xc:lime", green)
        checks = 0
        with e2e.Program(e2e.to_windows_path(picture)) as app:
            app.main_window()
            image = app.window(r"^000 pic\.png\(100%\)$")
            ox, oy = e2e.client_origin(image, 300, 200)
            samples = [(5, 5), (150, 100), (290, 190)]
            # The window shows before its picture is loaded into it.
            before = os.path.join(work, "before.png")
            e2e.wait_until(lambda: e2e.pixel(app.screenshot(before), ox + 5, oy + 5) != (0, 0, 0),
                           timeout=5, what="the picture in its window")
            colours = [e2e.pixel(before, ox + px, oy + py) for px, py in samples]

            # The window menu has no submenu: Down then Right opens nothing more.
            # The tools menu's first item is "Process...": Right opens it.
            for ctrl, opened in ((False, 1), (True, 2)):
                base = e2e.open_popup(image, ox + 150, oy + 100, ctrl)
                e2e.xdo("key", "--delay", 60, "Down", "Right")
                time.sleep(0.5)
                assert len(e2e.visible_windows() - base) == opened, \
                    f"{'tools' if ctrl else 'window'} menu: {len(e2e.visible_windows() - base)} popups after Right"
                e2e.xdo("key", "--delay", 60, *(["Escape"] * opened))
                e2e.wait_until(lambda: not (e2e.visible_windows() - base), what="the menus to close")
                checks += 1
            # The window repaints where the menus were once the worker takes its messages.
            after = os.path.join(work, "after.png")

            def shown():
                app.screenshot(after)
                return [e2e.pixel(after, ox + px, oy + py) for px, py in samples]
            try:
                e2e.wait_until(lambda: shown() == colours, timeout=5, interval=0.3, what="the picture as it was")
            except TimeoutError:
                raise AssertionError(f"the picture changed although no menu item was chosen: "
                                     f"{shown()} instead of {colours}")
            checks += 1

            # Ctrl+wheel towards the user zooms in, Ctrl+keypad + once more.
            app.activate(image)
            e2e.move_pointer(ox + 150, oy + 100)
            e2e.xdo("keydown", "ctrl")
            e2e.xdo("click", 5)
            e2e.xdo("keyup", "ctrl")
            e2e.wait_until(lambda: e2e.windows_named(r"^000 pic\.png\(111%\)$", app.process.pid),
                           timeout=5, what="the caption at 111%")
            e2e.xdo("key", "ctrl+KP_Add")
            e2e.wait_until(lambda: e2e.windows_named(r"^000 pic\.png\(123%\)$", app.process.pid),
                           timeout=5, what="the caption at 123%")
            checks += 1

            # A dropped picture replaces the pixels it covers, from (0, 0).
            ox, oy = e2e.client_origin(image, 369, 246)
            before = app.screenshot(os.path.join(work, "zoomed.png"))
            untouched = e2e.pixel(before, ox + 300, oy + 200)
            e2e.drop_files(image, [green], ox + 150, oy + 100)
            shot = os.path.join(work, "dropped.png")
            e2e.wait_until(lambda: e2e.pixel(app.screenshot(shot), ox + 10, oy + 10) == (0, 255, 0),
                           timeout=5, what="the dropped picture on the screen")
            assert e2e.pixel(shot, ox + 300, oy + 200) == untouched, "only the dropped picture's area changed"
            checks += 1
    print(f"{checks} passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
