"""Makes the user guide's pictures (docs/images/*.png) by running the real
lenticular.exe under Wine on an X display and using it as a person would.
Run it through scripts/screenshots.sh, which builds and provides the display."""

import os
import sys
import time

import mpo_file
import qor_harness as harness

CONVERT = harness.CONVERT
FRAME, CAPTION = harness.FRAME, harness.CAPTION
# No time stamps in the pictures: made again, an unchanged picture stays the same file.
STAMPLESS = ["-strip", "-define", "png:exclude-chunks=date,time"]


def crop(shot, out, x, y, w, h):
    harness.run(CONVERT, shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", *STAMPLESS, out)


def union(windows):
    boxes = [harness.geometry(w) for w in windows]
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


def shoot_windows(app, out, windows):
    """Like shoot, but only the windows themselves on a white ground, in the
    order given (later ones over earlier ones): no desktop or other window
    shows in the gaps between them."""
    shot = out + ".full.png"
    app.screenshot(shot)
    x0, y0, w, h = union(windows)
    args = [CONVERT, "-size", f"{w}x{h}", "xc:white"]
    for window in windows:
        x, y, ww, wh = harness.geometry(window)
        args += ["(", shot, "-crop", f"{ww}x{wh}+{x}+{y}", "+repage", ")", "-geometry", f"+{x - x0}+{y - y0}",
                 "-composite"]
    harness.run(*args, *STAMPLESS, out)
    os.remove(shot)
    print("wrote", out)


def new_windows(before):
    return [v for v in harness.windows_named(".*") if v not in before]


def button(app, box, index):
    app.activate(box)
    app.click(*harness.button_centre(box, index))


def popup(app, window, ctrl=False):
    """Right-clicks a window (Ctrl held when asked) and returns the popup
    menu's X windows."""
    before = set(harness.windows_named(".*"))
    app.activate(window)
    x, y, w, h = harness.geometry(window)
    harness.move_pointer(x + w // 3, y + h // 3)
    if ctrl:
        harness.xdo("keydown", "ctrl")
    harness.xdo("click", 3)
    if ctrl:
        harness.xdo("keyup", "ctrl")
    new = harness.wait_until(lambda: new_windows(before), timeout=5, what="the popup menu")
    time.sleep(0.5)
    return new


def console(app, text, command):
    """Space in a text window opens the command console ("Cmd>"); one
    command typed and Enter."""
    app.key(text, "space")
    time.sleep(0.5)
    harness.xdo("type", "--delay", 40, command)
    harness.xdo("key", "Return")
    time.sleep(0.5)


def answer(app, text, *values):
    """Types the answers to the questions a dialogue asks in a text window."""
    for value in values:
        app.type(text, value)
        harness.xdo("key", "Return")
        time.sleep(0.3)


def composer_shots(folder):
    sample = os.path.join(harness.SOURCE, "samples", "stereo_pair.png")
    with harness.Program(harness.to_windows_path(sample)) as app:
        main_window = app.main_window()
        app.window(r"^000 stereo_pair\.png")
        text = app.window(r"^TextWindow 0")
        buttons = app.window("^ButtonBox$")
        inputs = app.window("^InputBox$")
        time.sleep(1)
        shoot(app, os.path.join(folder, "main-window.png"), [main_window])

        menu = popup(app, main_window)
        shoot_windows(app, os.path.join(folder, "main-popup.png"), [main_window] + menu)
        harness.xdo("key", "Escape")
        time.sleep(0.5)

        app.key(main_window, "alt+s")
        output = app.window(r"^Hello,there!\(100%\)$", timeout=30)
        work = app.window(r"^work\(10%\)$")
        time.sleep(2)
        app.activate(buttons)
        time.sleep(0.5)
        shoot(app, os.path.join(folder, "run.png"), [text, buttons, inputs, output, work])
        shoot_windows(app, os.path.join(folder, "controls.png"), [text, buttons, inputs])

        menu = popup(app, output)
        shoot(app, os.path.join(folder, "image-menu.png"), menu)
        harness.xdo("key", "Escape")
        time.sleep(0.5)
        button(app, buttons, 6)  # "break"
        harness.wait_until(lambda: not harness.windows_named(r"^Hello,there!", app.process.pid), timeout=10,
                       what="the run to end")


def framework_shots(folder):
    """Without a picture the text window lies free: the command console, then
    a small image from the main window's popup, a test pattern on it, the
    tools menu and a line profile of one of its rows."""
    with harness.Program() as app:
        main_window = app.main_window()
        text = app.window(r"^TextWindow 0")
        time.sleep(1)
        console(app, text, "help")
        console(app, text, "color")
        shoot(app, os.path.join(folder, "console.png"), [text])

        popup(app, main_window)
        harness.xdo("key", "--delay", 80, "Down", "Down", "Down", "Down", "Down", "Return")  # "Image Window"
        time.sleep(1)
        answer(app, text, "256", "96", "32")  # Width, Height, Bit
        image = app.window(r"^000\(100%\)$")
        time.sleep(1)
        # Graphs open at the screen's corner: the image goes below where it will be.
        app.drag_caption(image, 0, 170)
        time.sleep(0.5)

        popup(app, image, ctrl=True)
        harness.xdo("key", "--delay", 80, "Down", "Down", "Down", "Right", "Down", "Return")  # Test Pattern... > HSV
        time.sleep(1)

        before = set(harness.windows_named(".*"))
        menu = popup(app, image, ctrl=True)
        harness.xdo("key", "--delay", 80, "Down", "Down", "Right")  # Information... opened
        submenu = harness.wait_until(lambda: [v for v in new_windows(before) if v not in menu], timeout=5,
                                 what="the Information submenu")
        time.sleep(0.5)
        shoot_windows(app, os.path.join(folder, "tools-menu.png"), menu + submenu)

        harness.xdo("key", "--delay", 80, "Down", "Return")  # Line(RGB)
        time.sleep(0.5)
        x, y, _, _ = harness.geometry(image)
        harness.click(x + 100, y + FRAME + CAPTION + 48)  # row 48
        graph = app.window(r"^RGB\(Y=48\)\(100%\)$")
        time.sleep(1)
        shoot_windows(app, os.path.join(folder, "line-rgb.png"), [graph, image])


def calibration_shot(folder):
    calibration = os.path.join(harness.SOURCE, "samples", "pitch_calibration.png")
    with harness.Program(harness.to_windows_path(calibration), "--no-aa") as app:
        main_window = app.main_window()
        app.window(r"^000 pitch_calibration\.png")
        time.sleep(1)
        app.key(main_window, "alt+s")
        output = app.window(r"^Hello,there!\(100%\)$", timeout=30)
        time.sleep(2)
        shot = os.path.join(folder, "calibration.full.png")
        app.screenshot(shot, output)
        # A corner at four times the size, so that the slanted stripes show.
        harness.run(CONVERT, shot, "-crop", "120x60+" + str(FRAME + 300) + "+" + str(CAPTION + FRAME + 200), "+repage",
                "-filter", "point", "-resize", "400%", *STAMPLESS, os.path.join(folder, "calibration.png"))
        os.remove(shot)
        print("wrote", os.path.join(folder, "calibration.png"))


def stereo_file_shot(folder):
    """A 3D camera's file: the sample pair's views as two JPEGs in one .mpo,
    dropped on the main window."""
    sample = os.path.join(harness.SOURCE, "samples", "stereo_pair.png")
    work = os.path.join(folder, "mpo.tmp")
    os.makedirs(work, exist_ok=True)
    jpegs = []
    for i, name in enumerate(("left.jpg", "right.jpg")):
        path = os.path.join(work, name)
        harness.run(CONVERT, sample, "-crop", f"640x480+{640 * i}+0", "+repage", "-resize", "50%", "-quality", "90", path)
        with open(path, "rb") as f:
            jpegs.append(f.read())
    mpo = os.path.join(work, "camera.mpo")
    with open(mpo, "wb") as f:
        f.write(mpo_file.make_mpo(jpegs))
    with harness.Program() as app:
        main_window = app.main_window()
        x, y, w, h = harness.geometry(main_window)
        harness.drop_files(main_window, [mpo], x + w // 2, y + h // 2)
        image = app.window(r"^000 camera\.mpo")
        time.sleep(1)
        shoot(app, os.path.join(folder, "stereo-file.png"), [image])
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    os.rmdir(work)


def locked_grid_shot(folder):
    """The grid locked to the screen: key L in the output window, and the
    status line that says so."""
    calibration = os.path.join(harness.SOURCE, "samples", "pitch_calibration.png")
    with harness.Program(harness.to_windows_path(calibration), "--width", "400", "--height", "240") as app:
        main_window = app.main_window()
        app.window(r"^000 pitch_calibration\.png")
        text = app.window(r"^TextWindow 0")
        time.sleep(1)
        app.key(main_window, "alt+s")
        output = app.window(r"^Hello,there!\(100%\)$", timeout=30)
        time.sleep(2)
        app.activate(output)
        harness.xdo("key", "l")
        time.sleep(2.5)
        shoot_windows(app, os.path.join(folder, "locked-grid.png"), [output, text])


def any_slant_shot(folder):
    """The any-slant renderer at half a sub-pixel per row on the sample pair,
    and its status lines."""
    sample = os.path.join(harness.SOURCE, "samples", "stereo_pair.png")
    with harness.Program(harness.to_windows_path(sample), "--width", "400", "--height", "240", "--slant", "0.5") as app:
        main_window = app.main_window()
        app.window(r"^000 stereo_pair\.png")
        text = app.window(r"^TextWindow 0")
        time.sleep(1)
        app.key(main_window, "alt+s")
        output = app.window(r"^Hello,there!\(100%\)$", timeout=30)
        time.sleep(2)
        shoot_windows(app, os.path.join(folder, "any-slant.png"), [output, text])


def calibrate_shot(folder):
    """--calibrate: the composer's own source of four numbered flat views,
    interlaced by the any-slant renderer."""
    with harness.Program("--calibrate", "--view-num", "4", "--pitch", "13.7", "--slant", "1", "--width", "400",
                     "--height", "240") as app:
        main_window = app.main_window()
        text = app.window(r"^TextWindow 0")
        time.sleep(1)
        app.key(main_window, "alt+s")
        source = app.window(r"^calibration", timeout=30)
        output = app.window(r"^Hello,there!\(100%\)$", timeout=30)
        time.sleep(2)
        # The source beside the output, so that both show.
        x, y, w, h = harness.geometry(output)
        app.drag((x + 130, y + 8), (x + 130, y + 8 + 140))
        time.sleep(2)
        shoot_windows(app, os.path.join(folder, "calibrate.png"), [source, output, text])


def pitch_test_shot(folder):
    """A corner of a printed pitch test chart, as lenticular.exe --render
    writes it."""
    chart = os.path.join(folder, "pitch-test.full.png")
    harness.run("wine", harness.EXE, "--render", "--pitch-test", "11.8", "12.2", "0.1", "--dpi", "300", "--print-size",
            "2x1.5in", "-o", harness.to_windows_path(chart), timeout=60)
    harness.run(CONVERT, chart, "-crop", "300x450+0+0", "+repage", *STAMPLESS, os.path.join(folder, "pitch-test.png"))
    os.remove(chart)
    print("wrote", os.path.join(folder, "pitch-test.png"))

def depth_shots(folder):
    """A picture with depth: the sample photo and its depth map (drawn by
    scripts/make_depth_sample.py), the four views the start makes of them
    (image 0), and the output with the status lines after two presses of D."""
    photo = os.path.join(harness.SOURCE, "samples", "depth_scene.png")
    depth = os.path.join(harness.SOURCE, "samples", "depth_scene_depth.png")
    harness.run(CONVERT, photo, *STAMPLESS, os.path.join(folder, "depth-photo.png"))
    harness.run(CONVERT, depth, "-depth", "8", *STAMPLESS, os.path.join(folder, "depth-map.png"))
    args = [harness.to_windows_path(photo), "--depth", harness.to_windows_path(depth), "--depth-views", "4",
            "--view-num", "4", "--depth-strength", "16", "--width", "480", "--height", "300"]
    with harness.Program(*args) as app:
        main_window = app.main_window()
        views = app.window(r"^000 depth_scene\.png")
        text = app.window(r"^TextWindow 0")
        time.sleep(1)
        shoot(app, os.path.join(folder, "depth-views.png"), [views])
        app.key(main_window, "alt+s")
        output = app.window(r"^Hello,there!\(100%\)$", timeout=30)
        time.sleep(2)
        app.activate(output)
        harness.xdo("key", "--delay", 200, "d", "d")
        time.sleep(2.5)
        shoot_windows(app, os.path.join(folder, "depth-output.png"), [output, text])


def main(folder, only=None):
    os.makedirs(folder, exist_ok=True)
    shots = [composer_shots, framework_shots, calibration_shot, stereo_file_shot, locked_grid_shot, depth_shots,
             any_slant_shot, calibrate_shot, pitch_test_shot]
    for shot in shots:
        if only is None or shot.__name__ in only:
            shot(folder)


if __name__ == "__main__":
    # screenshots.py [FOLDER [SHOT...]]: every picture, or the shots named (as their functions).
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(harness.SOURCE, "docs", "images"), sys.argv[2:] or None)
