"""Press-to-pixel latency of the composer, measured from outside.

Starts lenticular.exe under Wine on the current X display with the sample
pair at one output size, chooses Start, and then presses "pitch+" at random
moments of the control loop (and once types a new Pitch and presses Enter).
Each press is sent through XTest, and its time is taken as the event goes
out; a few rows of the output window are then read with XGetImage, as fast
as the server answers, until one pixel differs from before the press.

    latency.py EXE SAMPLE WIDTH HEIGHT PRESSES

prints: latency WxH: median M ms, max X ms (n presses)
and, for the sizes with a target, "; target median <= T ms, max <= U ms",
followed by "  over" when it is missed.
"""

import os
import random
import statistics
import sys
import time

sys.path.append("/usr/lib/python3/dist-packages")  # Debian's python3-xlib under another Python
from Xlib import X, XK, display  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

import qor_harness as harness

FRAME, CAPTION = harness.FRAME, harness.CAPTION
# What a press may take: a 4K panel within one 60 Hz frame (max within a
# frame and a half), 1920 x 1240 within half a frame. Missed ones say "over".
TARGETS = {(3840, 2160): (16.7, 25.0), (1920, 1240): (8.0, None)}
TIMEOUT = 5.0  # seconds a press may take to show before it counts as lost


class Screen:
    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root

    def rows(self, x, ys, width):
        """The bytes of one-pixel-high strips of the screen."""
        return [self.root.get_image(x, y, width, 1, X.ZPixmap, 0xFFFFFFFF).data for y in ys]

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()

    def click(self):
        """Presses and releases the left button; returns the press's time."""
        xtest.fake_input(self.d, X.ButtonPress, 1)
        self.d.flush()
        t = time.monotonic()
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()
        return t

    def key(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.d, X.KeyPress, code)
        self.d.flush()
        t = time.monotonic()
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()
        return t


def start(app):
    """Chooses Start until the output window shows (a Start that comes
    before the set-up has finished is not taken); returns that window."""
    main = app.main_window()
    for _ in range(6):
        app.key(main, "s")
        try:
            return harness.titled_window(app, r"^Hello,there!\(100%\)$", timeout=5)
        except TimeoutError:
            pass
    raise TimeoutError("Start never opened the output window")


def wait_change(screen, area, before, since):
    """Milliseconds from `since` to the first strip that differs from `before`."""
    deadline = since + TIMEOUT
    while time.monotonic() < deadline:
        now = screen.rows(*area)
        t = time.monotonic()
        if now != before:
            return (t - since) * 1000.0
    return None


def settle(screen, area, quiet=0.4):
    """Waits until the strips have stayed the same for `quiet` seconds; returns them."""
    last, since = screen.rows(*area), time.monotonic()
    while time.monotonic() - since < quiet:
        time.sleep(0.01)
        now = screen.rows(*area)
        if now != last:
            last, since = now, time.monotonic()
    return last


def main():
    exe, sample = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    width, height, presses = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    random.seed(width * 7919 + height)
    args = [harness.to_windows_path(sample), "--width", str(width), "--height", str(height)]
    with harness.Program(*args, exe=exe) as app:  # in a scratch folder of its own
        output = start(app)
        box = harness.titled_window(app, "^ButtonBox$", timeout=30)
        inputs = harness.titled_window(app, "^InputBox$", timeout=30)
        ox, oy, ow, oh = harness.geometry(output)
        # Strips across the client area: near the top, the middle and the bottom.
        cw, ch = min(width, ow - 2 * FRAME), min(height, oh - 2 * FRAME - CAPTION)
        cx, cy = ox + FRAME, oy + FRAME + CAPTION
        area = (cx, [cy + 1, cy + ch // 2, cy + ch - 2], cw)
        pitch_plus = harness.button_centre(box, 1)
        screen = Screen()
        harness.activate(box)
        # The first render on the screen: no strip is all black any more.
        try:
            harness.wait_until(lambda: all(any(row) for row in screen.rows(*area)), timeout=15,
                           what="the output window to show the first render")
        except TimeoutError:
            print(f"latency {width}x{height}: the output window never showed the first render", file=sys.stderr)
            return 1
        settle(screen, area, quiet=1.0)

        times, lost = [], 0
        typed_at = presses // 2
        pitch = 17.33
        for n in range(presses + 1):
            before = settle(screen, area)
            time.sleep(random.uniform(0.0, 1.1))  # a random moment of the loop
            if n == typed_at:
                ix, iy, iw, _ = harness.geometry(inputs)
                harness.click(ix + iw - FRAME - 20, iy + FRAME + CAPTION + 4 + 28 * 4 + 12)
                harness.xdo("key", "--delay", 20, "End", *["BackSpace"] * 8)
                pitch += 0.05
                harness.xdo("type", "--delay", 20, f"{pitch:.2f}")
                before = settle(screen, area, quiet=0.2)
                since = screen.key("Return")
            else:
                screen.move(*pitch_plus)
                since = screen.click()
                pitch += 0.1
            ms = wait_change(screen, area, before, since)
            if ms is None:
                lost += 1
            else:
                times.append(ms)
            if os.environ.get("QOR_LATENCY_VERBOSE"):
                print(f"  {'typed Pitch' if n == typed_at else 'pitch+'}: {ms} ms", file=sys.stderr)
        screen.d.close()
    n = len(times)
    median = statistics.median(times) if times else float("nan")
    worst = max(times) if times else float("nan")
    target = ""
    if (width, height) in TARGETS:
        most_median, most_max = TARGETS[(width, height)]
        target = f"; target median <= {most_median:g} ms" + (f", max <= {most_max:g} ms" if most_max else "")
        if median > most_median or (most_max and worst > most_max):
            target += "  over"
    print(f"latency {width}x{height}: median {median:.0f} ms, max {worst:.0f} ms ({n} presses)"
          + (f", {lost} without a change within {TIMEOUT:.0f} s" if lost else "") + target)
    return 0 if n and not lost else 1


if __name__ == "__main__":
    sys.exit(main())
