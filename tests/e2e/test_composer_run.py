"""A person runs the composer on the sample stereo pair: Start from the menu
bar lays out the source, working and output windows; "cap" writes
lenti_test.png into the current directory, equal pixel for pixel to what the
composer's renderers define for that source (computed by the native
lenticular-render from the same file) and to what lenticular.exe --render
writes without windows; "Beta", "pitch+", "AA" and a new Width change the
capture as defined; "break" closes the three image windows, and the next
Start asks for a new stereo pair in a "Pause" box."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

import qor_e2e as e2e

TOOL = os.path.join(os.path.dirname(os.path.abspath(e2e.BUILD)), "native", "lenticular-render")
FRAME, CAPTION = 4, 19  # Wine's sizing frame and caption heights
PASS = 2.2  # seconds for the control loop to take a change in and render it


def window(app, pattern, timeout=20):
    return e2e.wait_until(lambda: app.titled(pattern), timeout, what=f"window {pattern!r}")[0]


def raw_rgb(png):
    """(width, height, bytes) of a picture as 8-bit RGB triples."""
    size = e2e.run(e2e.CONVERT, png, "-format", "%w %h", "info:").split()
    return int(size[0]), int(size[1]), e2e.picture_pixels(png)


class Composer:
    def __init__(self, app, sample):
        self.app = app
        self.sample = sample
    def start(self, key="alt+s"):
        # alt+s: "Start(S)" on the menu bar, through its mnemonic; s: the
        # main window's Start key.
        self.app.key(self.app.main_window(), key)

    def button(self, index):
        box = window(self.app, "^ButtonBox$")
        self.app.activate(box)  # brings it above the output window
        x, y, w, h = e2e.geometry(box)
        bw = (w - 2 * FRAME - 3 * 4) // 2
        bh = (h - 2 * FRAME - CAPTION - 9 * 4) // 8
        col, row = index % 2, index // 2
        self.app.click(x + FRAME + 4 + col * (bw + 4) + bw // 2, y + FRAME + CAPTION + 4 + row * (bh + 4) + bh // 2)

    def type_field(self, row, text):
        box = window(self.app, "^InputBox$")
        self.app.activate(box)
        x, y, w, _ = e2e.geometry(box)
        self.app.click(x + w - FRAME - 20, y + FRAME + CAPTION + 4 + 28 * row + 12)
        e2e.xdo("key", "--delay", 30, "End", *["BackSpace"] * 8)
        e2e.xdo("type", "--delay", 40, text)
        e2e.xdo("key", "Tab")

    def capture(self, timeout=15):
        path = os.path.join(self.app.cwd, "lenti_test.png")
        if os.path.exists(path):
            os.remove(path)
        self.button(7)
        last = [None]

        def written():
            if not os.path.exists(path):
                return None
            size = os.path.getsize(path)
            done = size > 0 and size == last[0]
            last[0] = size
            return done
        e2e.wait_until(written, timeout=timeout, interval=0.3, what="lenti_test.png")
        return raw_rgb(path)

    def expected(self, width=800, height=480, pitch="17.33", aa=1, beta=0):
        out = os.path.join(self.app.cwd, "expected.png")
        options = ["--width", str(width), "--height", str(height), "--pitch", pitch]
        options += ([] if aa else ["--no-aa"]) + (["--beta"] if beta else [])
        subprocess.run([TOOL, self.sample, "-o", out, *options], capture_output=True, check=True)
        return raw_rgb(out)

    def windowless(self):
        """What lenticular.exe --render writes for the sample at the defaults."""
        out = os.path.join(self.app.cwd, "windowless.png")
        e2e.run("wine", e2e.EXE, "--render", e2e.to_windows_path(self.sample), "-o", e2e.to_windows_path(out),
                timeout=60)
        return raw_rgb(out)


def assert_same(got, want, what):
    gw, gh, gdata = got
    ww, wh, wdata = want
    assert (gw, gh) == (ww, wh), f"{what}: captured {gw}x{gh}, expected {ww}x{wh}"
    if gdata != wdata:
        diff = [i // 3 for i in range(0, len(wdata), 3) if gdata[i:i + 3] != wdata[i:i + 3]]
        i = diff[0]
        raise AssertionError(f"{what}: {len(diff)} pixels differ, first at ({i % ww},{i // ww}): "
                             f"{gdata[3 * i:3 * i + 3].hex()} instead of {wdata[3 * i:3 * i + 3].hex()}")


class ComposerRun(unittest.TestCase):
    def test_composer_run(self):
        assert os.path.exists(TOOL), f"build the native tools first: {TOOL}"
        sample = os.path.join(e2e.SOURCE, "samples", "stereo_pair.png")
        with e2e.Program(e2e.to_windows_path(sample)) as app:
            app.main_window()
            source = window(app, r"^000 stereo_pair\.png")
            c = Composer(app, sample)

            c.start()
            output = window(app, r"^Hello,there!\(100%\)$", timeout=30)
            work = window(app, r"^work\(10%\)$")
            assert e2e.geometry(source)[:2] == (0, 232), f"source window at {e2e.geometry(source)[:2]}"
            assert e2e.geometry(work)[:2] == (0, 300), f"working window at {e2e.geometry(work)[:2]}"
            assert e2e.geometry(output)[:2] == (0, 232), f"output window at {e2e.geometry(output)[:2]}"

            stable = c.capture()
            assert_same(stable, c.expected(), "stable renderer")
            assert_same(stable, c.windowless(), "--render of the sample")

            c.button(15)  # "Beta"
            time.sleep(PASS)
            assert_same(c.capture(), c.expected(beta=1), "Beta renderer")

            c.button(14)  # "stable"
            c.button(1)   # "pitch+": 17.33 + 0.1, shown and read back as 17.43
            time.sleep(PASS)
            pitched = c.capture()
            assert pitched[2] != stable[2], "pitch+ left the output as it was"
            assert_same(pitched, c.expected(pitch="17.43"), "pitch+")

            c.button(12)  # "AA" off
            time.sleep(PASS)
            assert_same(c.capture(), c.expected(pitch="17.43", aa=0), "AA off")

            c.type_field(0, "1920")
            time.sleep(PASS)
            assert_same(c.capture(), c.expected(width=1920, pitch="17.43", aa=0), "Width 1920")

            # A working image for 300000 views cannot be made: the old one stays,
            # and the run goes on; a View_num of 0 is refused.
            c.type_field(2, "300000")
            c.type_field(3, "0")
            time.sleep(PASS)
            assert app.process.poll() is None, "the program ended"
            assert c.capture()[:2] == (1920, 480)

            c.button(6)  # "break"
            e2e.wait_until(lambda: not (app.titled(r"^Hello,there!") or app.titled(r"^work\(")
                                        or app.titled(r"^000 ")), timeout=10, what="the image windows to close")

            # The second Start by the main window's S key (the first used the
            # menu bar); Start is ignored until the last run has wound up.
            for _ in range(3):
                c.start("s")
                try:
                    pause = window(app, "^Pause$", timeout=5)
                    break
                except TimeoutError:
                    pass
            else:
                raise AssertionError("the second Start showed no Pause box")
            assert not app.titled(r"^Hello,there!"), "a run without a source opened the output window"
            # The box takes the keyboard as it opens; clicking its caption first
            # is the fallback.
            time.sleep(0.5)
            e2e.xdo("key", "Return")
            try:
                e2e.wait_until(lambda: not app.titled("^Pause$"), timeout=3, what="the Pause box to close")
            except TimeoutError:
                app.key(pause, "Return")
                e2e.wait_until(lambda: not app.titled("^Pause$"), timeout=10, what="the Pause box to close")


if __name__ == "__main__":
    unittest.main()
