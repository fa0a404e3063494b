"""Line(RGB) as a user reaches it: Ctrl+right click on an image opens the
tools menu, Information -> Line(RGB), a click on a row opens the graph
window "RGB(Y=row)" of (width + 12) x 128 at the screen's corner, whose
pixels show the three curves and their labels."""

import os
import struct
import tempfile
import unittest
import zlib

import qor_harness as harness

WIDTH, HEIGHT = 160, 60


def blue(x):
    return x * 255 // (WIDTH - 1)


def write_ramp(path):
    """Every row: red 255, green 0, blue rising from 0 to 255 left to right."""
    raw = b"".join(b"\0" + b"".join(bytes((255, 0, blue(x))) for x in range(WIDTH)) for _ in range(HEIGHT))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def client_pixels(png, width, left, top, w, h):
    """Rows of (r, g, b) of a w x h rectangle at (left, top) of a picture
    `width` pixels wide."""
    data = harness.picture_pixels(png)

    def at(x, y):
        return tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3])
    return [[at(left + x, top + y) for x in range(w)] for y in range(h)]


def client_origin(window, client_w, client_h):
    """The screen position of a window's client area, and its frame and
    caption sizes (the X window is the whole Win32 window)."""
    x, y, w, h = harness.geometry(window)
    frame = (w - client_w) // 2
    caption = h - client_h - 2 * frame
    return x + frame, y + frame + caption, frame, caption


class InspectionLineRgb(unittest.TestCase):
    def test_inspection_line_rgb(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-profile-", ignore_cleanup_errors=True) as work:
            picture = os.path.join(work, "ramp.png")
            write_ramp(picture)
            with harness.Program(harness.to_windows_path(picture)) as app:
                app.main_window()
                image = app.window(r"^000 ramp\.png\(100%\)$")
                harness.wait_for_picture(app, image, (WIDTH, HEIGHT))
                cx, cy, frame, caption = client_origin(image, WIDTH, HEIGHT)

                # Ctrl+right click: the tools menu; Information... is its second
                # item, Line(RGB) the second of its submenu.
                harness.open_popup(image, cx + 40, cy + 30, ctrl=True)
                harness.xdo("key", "--delay", 80, "Down", "Down", "Right", "Down", "Return")
                row = 20
                # A click that comes before the pick listens is lost: click
                # until the graph window shows.
                for _ in range(3):
                    harness.click(cx + 50, cy + row)
                    try:
                        graph = app.window(rf"^RGB\(Y={row}\)\(100%\)$", timeout=3)
                        break
                    except TimeoutError:
                        pass
                else:
                    raise AssertionError("the pick took no click: no graph window")
                gw, gh = WIDTH + 12, 128
                x, y, w, h = harness.geometry(graph)
                assert (x, y) == (0, 0), f"graph window at {(x, y)}"
                assert (w, h) == (gw + 2 * frame, gh + caption + 2 * frame), \
                    f"graph window {w}x{h}: its client area is not {gw}x{gh}"
                red, green, blue_ = (255, 0, 0), (0, 255, 0), (0, 0, 255)
                # The window shows before its graph is drawn; the checks below
                # tell what is wrong with the last screenshot if it never is.
                shot, shown = os.path.join(work, "graph.png"), [None]

                def drawn():
                    shown[0] = client_pixels(app.screenshot(shot, graph), w, frame, frame + caption, gw, gh)
                    return shown[0][0][22] == red and shown[0][127][22] == green
                try:
                    harness.wait_until(drawn, timeout=10, interval=0.2, what="the graph drawn")
                except TimeoutError:
                    pass
                g = shown[0]
                for i in (10, 80, 150):  # red 255 on the top row, green 0 on the bottom one
                    assert g[0][12 + i] == red, f"R at column {12 + i}: {g[0][12 + i]}"
                    assert g[127][12 + i] == green, f"G at column {12 + i}: {g[127][12 + i]}"
                    by = 127 - blue(i) * 127 // 255
                    assert g[by][12 + i] == blue_, f"B of {blue(i)} at ({12 + i},{by}): {g[by][12 + i]}"
                labels = {colour: any(g[yy][xx] == colour for yy in range(base - 14, base) for xx in range(2, 10))
                          for colour, base in ((red, 40), (green, 72), (blue_, 104))}
                assert all(labels.values()), f"labels R, G, B drawn: {labels}"
                assert all(g[yy][xx] == (0, 0, 0) for yy in range(50, 60) for xx in range(0, 12)), \
                    "the margin left of the curves is black between the labels"


if __name__ == "__main__":
    unittest.main()
