"""Makes the user guide's pictures (docs/images/*.png) by running the real
lenticular.exe under Wine on an X display and using it as a person would.
Run it through scripts/screenshots.sh, which builds and provides the display."""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import qor_e2e as e2e  # noqa: E402

CONVERT = shutil.which("convert-im6.q16") or "convert"
FRAME, CAPTION = 4, 19  # Wine's sizing frame and caption heights


def crop(shot, out, x, y, w, h):
    e2e.run(CONVERT, shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", out)


def union(windows):
    boxes = [e2e.geometry(w) for w in windows]
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[0] + b[2] for b in boxes)
    y1 = max(b[1] + b[3] for b in boxes)
    return max(0, x0), max(0, y0), x1 - max(0, x0), y1 - max(0, y0)


def shoot(app, out, windows, pad=0):
    shot = out + ".full.png"
    app.screenshot(shot)
    x, y, w, h = union(windows)
    crop(shot, out, max(0, x - pad), max(0, y - pad), w + 2 * pad, h + 2 * pad)
    os.remove(shot)
    print("wrote", out)


def button(app, box, index):
    app.activate(box)
    x, y, w, h = e2e.geometry(box)
    bw = (w - 2 * FRAME - 3 * 4) // 2
    bh = (h - 2 * FRAME - CAPTION - 9 * 4) // 8
    col, row = index % 2, index // 2
    app.click(x + FRAME + 4 + col * (bw + 4) + bw // 2, y + FRAME + CAPTION + 4 + row * (bh + 4) + bh // 2)


def popup(app, window, ctrl=False):
    """Opens an image window's popup menu in its middle and returns the menu's X window."""
    before = set(e2e.windows_named(".*"))
    app.activate(window)
    x, y, w, h = e2e.geometry(window)
    e2e.move_pointer(x + w // 3, y + h // 3)
    if ctrl:
        e2e.xdo("keydown", "ctrl")
    e2e.xdo("click", 3)
    if ctrl:
        e2e.xdo("keyup", "ctrl")
    new = e2e.wait_until(lambda: [v for v in e2e.windows_named(".*") if v not in before], timeout=5,
                         what="the popup menu")
    time.sleep(0.5)
    return new


def main(folder):
    os.makedirs(folder, exist_ok=True)
    sample = os.path.join(e2e.SOURCE, "samples", "stereo_pair.png")
    calibration = os.path.join(e2e.SOURCE, "samples", "pitch_calibration.png")
    with e2e.Program(e2e.to_windows_path(sample)) as app:
        main_window = app.main_window()
        app.window(r"^000 stereo_pair\.png")
        text = app.window(r"^TextWindow 0")
        buttons = app.window("^ButtonBox$")
        inputs = app.window("^InputBox$")
        time.sleep(1)
        shoot(app, os.path.join(folder, "main-window.png"), [main_window])

        app.key(main_window, "alt+s")
        output = app.window(r"^Hello,there!\(100%\)$", timeout=30)
        work = app.window(r"^work\(10%\)$")
        time.sleep(2)
        app.activate(buttons)
        time.sleep(0.5)
        shoot(app, os.path.join(folder, "run.png"), [text, buttons, inputs, output, work])
        shoot(app, os.path.join(folder, "controls.png"), [text, buttons, inputs])

        menu = popup(app, output)
        shoot(app, os.path.join(folder, "image-menu.png"), menu)
        e2e.xdo("key", "Escape")
        time.sleep(0.5)
        menu = popup(app, output, ctrl=True)
        shoot(app, os.path.join(folder, "tools-menu.png"), menu)
        e2e.xdo("key", "Escape")
        time.sleep(0.5)
        button(app, buttons, 6)  # "break"
        e2e.wait_until(lambda: not e2e.windows_named(r"^Hello,there!", app.process.pid), timeout=10,
                       what="the run to end")

    with e2e.Program(e2e.to_windows_path(calibration), "--no-aa") as app:
        main_window = app.main_window()
        app.window(r"^000 pitch_calibration\.png")
        time.sleep(1)
        app.key(main_window, "alt+s")
        output = app.window(r"^Hello,there!\(100%\)$", timeout=30)
        time.sleep(2)
        shot = os.path.join(folder, "calibration.full.png")
        app.screenshot(shot, output)
        # A corner at four times the size, so that the slanted stripes show.
        e2e.run(CONVERT, shot, "-crop", "120x60+" + str(FRAME + 300) + "+" + str(CAPTION + FRAME + 200), "+repage",
                "-filter", "point", "-resize", "400%", os.path.join(folder, "calibration.png"))
        os.remove(shot)
        print("wrote", os.path.join(folder, "calibration.png"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(e2e.SOURCE, "docs", "images"))
