"""Pictures through the clipboard as a person moves them between programs:
a picture copied on the X side is pasted with Ctrl+V in the main window and
opens as image window "000" with its colours; Ctrl+C in that window gives
the picture back to X. A right click on the main window opens its popup, and
its "Text Window" opens a text window with a 400 x 300 client area."""

import os
import struct
import subprocess
import tempfile
import time
import unittest

import qor_harness as harness

W, H = 160, 120  # large enough to open at 100%
QUADRANTS = ((255, 0, 0), (0, 200, 0), (0, 0, 255), (250, 250, 250))  # TL, TR, BL, BR


def colour(x, y):
    return QUADRANTS[(x >= W // 2) + 2 * (y >= H // 2)]


def write_bmp(path):
    stride = (3 * W + 3) & ~3
    rows = bytearray()
    for y in range(H - 1, -1, -1):  # bottom row first
        row = bytearray()
        for x in range(W):
            r, g, b = colour(x, y)
            row += bytes((b, g, r))
        rows += row + bytes(stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 14 + len(header)))
        f.write(header + rows)


def read_bmp(data):
    """(width, height, pixel(x, y)) of an uncompressed 24- or 32-bit BMP."""
    assert data[:2] == b"BM", f"not a BMP: {data[:16]!r}"
    offset = struct.unpack_from("<I", data, 10)[0]
    _, w, h, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    assert bits in (24, 32) and compression in (0, 3), f"{bits} bits, compression {compression}"
    step = bits // 8
    stride = (step * w + 3) & ~3
    rows = abs(h)

    def pixel(x, y):
        row = y if h < 0 else rows - 1 - y
        i = offset + row * stride + step * x
        return data[i + 2], data[i + 1], data[i]
    return w, rows, pixel


def popups(app):
    """Wine's popup menus of the program: visible windows without a title."""
    return [w for w in harness.windows_named("", app.process.pid) if harness.window_name(w) == ""]


def paste_and_copy_back(app, work):
    picture = os.path.join(work, "picture.bmp")
    write_bmp(picture)
    # -quiet keeps xclip in the foreground, serving the selection until ended.
    server = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", "image/bmp", "-i", picture],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        harness.wait_until(lambda: "image/bmp" in harness.run("xclip", "-o", "-selection", "clipboard", "-t", "TARGETS",
                                                      check=False), what="the picture on the X clipboard")
        main = app.set_up_done()
        app.key(main, "ctrl+v")
        window = harness.wait_until(lambda: app.titled(r"^000\(100%\)$"), what="image window 000")[0]
        x, y, w, h = harness.geometry(window)
        frame = (w - W) // 2
        top = y + h - H - frame
        points = ((10, 10), (W - 10, 10), (10, H - 10), (W - 10, H - 10), (W // 2 - 1, H // 2 - 1))
        shot = os.path.join(work, "screen.png")

        def shown():
            app.screenshot(shot)
            return [harness.pixel(shot, x + frame + px, top + py) for px, py in points]
        # The window shows before the pasted picture is painted into it.
        try:
            harness.wait_until(lambda: shown() == [colour(px, py) for px, py in points], timeout=5, interval=0.2,
                           what="the pasted picture in its window")
        except TimeoutError:
            for (px, py), got in zip(points, shown()):
                assert got == colour(px, py), f"window pixel ({px},{py}) is {got}, the picture has {colour(px, py)}"

        app.key(window, "ctrl+c")
        def copied():
            out = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "image/bmp"],
                                 capture_output=True, timeout=10)
            return out.stdout if out.returncode == 0 and out.stdout[:2] == b"BM" and server.poll() is not None \
                else None
        data = harness.wait_until(copied, what="the copy on the X clipboard")
        cw, ch, got = read_bmp(data)
        assert (cw, ch) == (W, H), f"the copy is {cw} x {ch}"
        for px in range(0, W, 13):
            for py in range(0, H, 11):
                assert got(px, py) == colour(px, py), f"copy pixel ({px},{py}) is {got(px, py)}"
    finally:
        if server.poll() is None:
            server.kill()
        server.wait(timeout=10)


def popup_opens_a_text_window(app):
    main = app.set_up_done()
    first = app.window(r"^TextWindow 0$")
    x, y, w, h = harness.geometry(main)
    app.activate(main)
    # On the caption: the popup, and no system menu after it.
    harness.click(x + w // 2, y + 8, button=3)
    harness.wait_until(lambda: popups(app), what="the popup menu")
    xdo_key("Escape")
    harness.wait_until(lambda: not popups(app), what="the popup to close")
    time.sleep(0.5)  # room for a second menu to show: nothing to wait for when none comes
    assert not popups(app), "a second menu followed the popup"

    harness.click(x + w // 2, y + h - 10, button=3)  # the client area
    harness.wait_until(lambda: popups(app), what="the popup menu")
    for _ in range(6):  # Paste, Start, Stop, Exit, Image Window, Text Window
        xdo_key("Down")
    xdo_key("Return")
    window = app.window(r"^TextWindow 1$")
    # Text window 0 of the composer has a 198 x 198 client area and the same frame.
    _, _, w0, h0 = harness.geometry(first)
    _, _, w1, h1 = harness.geometry(window)
    assert (w1 - (w0 - 198), h1 - (h0 - 198)) == (400, 300), f"text window 1 is {w1} x {h1} outside"


def xdo_key(key):
    harness.xdo("key", key)
    # Keys reach an open menu's loop only at the pace of its messages, and
    # nothing outside shows that one was taken (the highlight moves inside
    # the menu window): a short rest between them.
    time.sleep(0.1)


class ImageClipboard(unittest.TestCase):
    def test_paste_and_copy_back(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-clipboard-", ignore_cleanup_errors=True) as work:
            with harness.Program() as app:
                paste_and_copy_back(app, work)

    def test_popup_opens_a_text_window(self):
        with harness.Program() as app:
            popup_opens_a_text_window(app)


if __name__ == "__main__":
    unittest.main()
