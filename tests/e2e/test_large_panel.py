"""A 3840 x 2160 panel: on a screen of that size the Width and Height
fields take it, Start renders it and "cap" saves it, equal pixel for pixel
to what the renderers define for that source (the native lenticular-render
of the same file); one pixel more than the screen is refused.

The test needs a screen of its own that size: it starts an Xvfb and a Wine
prefix beside the test run's (hard links to its files, its own registry),
since a Wine server keeps the screen its first program found."""

import contextlib
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import qor_harness as harness

WIDTH, HEIGHT = 3840, 2160


def owns_display(n, pid):
    try:
        with open(f"/tmp/.X{n}-lock") as lock:
            return os.path.exists(f"/tmp/.X11-unix/X{n}") and lock.read().strip() == str(pid)
    except OSError:
        return False


@contextlib.contextmanager
def large_screen():
    """An Xvfb of WIDTH x HEIGHT on a free display, as DISPLAY."""
    for n in range(150, 200):
        if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", f"{WIDTH}x{HEIGHT}x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # Another run may start a server on the same number at once: the
            # display is ours only when its lock file names our server.
            harness.wait_until(lambda: server.poll() is not None or owns_display(n, server.pid), timeout=10,
                           what="the large Xvfb")
            if server.poll() is None:
                yield f":{n}"
                return
        finally:
            server.terminate()
            server.wait(timeout=10)
    raise RuntimeError("no free display for the large Xvfb")


@contextlib.contextmanager
def own_prefix(display):
    """A copy of the test run's Wine prefix whose server runs on `display`."""
    with tempfile.TemporaryDirectory(prefix="qor-e2e-prefix-", ignore_cleanup_errors=True) as tmp:
        prefix = os.path.join(tmp, "prefix")
        subprocess.run(["cp", "-al", os.environ["WINEPREFIX"], prefix], check=True, timeout=120)
        for name in os.listdir(prefix):  # the registry is rewritten: a file of its own
            if name.endswith(".reg"):
                path = os.path.join(prefix, name)
                shutil.copy(path, path + ".copy")
                os.replace(path + ".copy", path)
        env = dict(os.environ, WINEPREFIX=prefix, DISPLAY=display)
        subprocess.run(["wine", "cmd", "/c", "exit"], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=120)
        try:
            yield env
        finally:
            subprocess.run(["wineserver", "-k"], env=env, capture_output=True, timeout=30)


class LargePanel(unittest.TestCase):
    def test_a_3840_by_2160_panel_renders_and_saves(self):
        sample = os.path.join(harness.SOURCE, "samples", "stereo_pair.png")
        with large_screen() as display, own_prefix(display) as env:
            # The helpers drive whatever DISPLAY names: the large screen, for this test.
            kept = {k: os.environ.get(k) for k in ("DISPLAY", "WINEPREFIX")}
            self.addCleanup(os.environ.update, {k: v for k, v in kept.items() if v is not None})
            os.environ.update(DISPLAY=env["DISPLAY"], WINEPREFIX=env["WINEPREFIX"])
            with harness.Program("--width", str(WIDTH), "--height", str(HEIGHT), harness.to_windows_path(sample)) as app:
                app.main_window()
                harness.titled_window(app, r"^000 stereo_pair\.png")
                c = harness.Composer(app, sample)
                c.start()
                # The window fits the screen: its zoom is below 100 %, the image is whole.
                harness.titled_window(app, r"^Hello,there!\([0-9]+%\)$", timeout=60)
                harness.assert_same(c.capture(timeout=60), c.expected(width=WIDTH, height=HEIGHT), f"{WIDTH}x{HEIGHT}")
                # One pixel more than the screen goes back to the last width.
                c.type_field(0, str(WIDTH + 1))
                # Nothing shows that the run has taken in a refused width: give
                # its control loop the time of a pass at this size.
                time.sleep(3)
                width = c.capture(timeout=60)[0]
                assert width == WIDTH, f"the output became {width} wide"


if __name__ == "__main__":
    unittest.main()
