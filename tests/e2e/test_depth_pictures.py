"""A picture with its depth map in the real program: lenticular.exe --render
--depth writes, pixel for pixel, what the native lenticular-render writes
for the same files, and a depth map that cannot be read is named with
nothing written; the windows' start with --depth shows the views side by
side as image 0, and a depth key in the output window remakes them and
renders anew."""

import os
import shutil
import subprocess
import tempfile
import unittest

import qor_harness as harness

CONVERT = harness.CONVERT
NATIVE = os.path.join(os.path.dirname(os.path.abspath(harness.BUILD)), "native", "lenticular-render")
PHOTO = os.path.join(harness.SOURCE, "samples", "depth_scene.png")
DEPTH = os.path.join(harness.SOURCE, "samples", "depth_scene_depth.png")
SIZE = (480, 300)


def lenticular(*args, cwd):
    return subprocess.run(["wine", harness.EXE, *args], cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=60)


class DepthPictures(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="qor-e2e-depth-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        # Windows reads depth through GDI+ at 8 bits: both builds get an 8-bit map.
        self.depth8 = os.path.join(self.work, "depth8.png")
        harness.run(CONVERT, DEPTH, "-depth", "8", self.depth8)

    def test_render_equals_the_native_render_and_refuses_a_bad_map(self):
        options = ["--width", "400", "--height", "260", "--depth-views", "6", "--view-num", "6", "--pitch", "11.3",
                   "--depth-strength", "24", "--depth-focus", "0.4"]
        done = lenticular("--render", harness.to_windows_path(PHOTO), "--depth", "depth8.png", "-o", "exe.png", *options,
                          cwd=self.work)
        self.assertEqual(done.returncode, 0, done.stderr)
        native = os.path.join(self.work, "native.png")
        subprocess.run([NATIVE, PHOTO, "--depth", self.depth8, "-o", native, *options], check=True, timeout=60,
                       capture_output=True)
        exe = harness.picture_pixels(os.path.join(self.work, "exe.png"))
        self.assertEqual(exe, harness.picture_pixels(native), "lenticular.exe and lenticular-render differ")
        flat = lenticular("--render", harness.to_windows_path(PHOTO), "--depth", "depth8.png", "-o", "flat.png",
                          *options, "--depth-strength", "0", cwd=self.work)
        self.assertEqual(flat.returncode, 0, flat.stderr)
        self.assertNotEqual(exe, harness.picture_pixels(os.path.join(self.work, "flat.png")), "the depth moved nothing")

        harness.run(CONVERT, "-size", "300x300", "xc:gray", os.path.join(self.work, "square.png"))
        for depth, why in (("gone.png", "gone.png: cannot read: No such file or directory"),
                           ("square.png", "square.png: its depth map is 300x300, which is not the shape of the "
                                          "480x300 picture")):
            failed = lenticular("--render", harness.to_windows_path(PHOTO), "--depth", depth, "-o", "none.png",
                                cwd=self.work)
            self.assertEqual(failed.returncode, 1, failed.stderr)
            self.assertIn(why, failed.stderr)
            self.assertFalse(os.path.exists(os.path.join(self.work, "none.png")), "a file was written")
            # The windows' start refuses it too, before any window opens.
            failed = lenticular(harness.to_windows_path(PHOTO), "--depth", depth, cwd=self.work)
            self.assertEqual(failed.returncode, 1, failed.stderr)
            self.assertIn(why, failed.stderr)

    def test_start_shows_the_views_and_a_key_remakes_them(self):
        # No strength: both views are the photo, so image 0 is it twice.
        photo = harness.picture_pixels(PHOTO)
        twice = b"".join(photo[3 * SIZE[0] * y:3 * SIZE[0] * (y + 1)] * 2 for y in range(SIZE[1]))
        args = [harness.to_windows_path(PHOTO), "--depth", harness.to_windows_path(self.depth8), "--depth-views", "2",
                "--depth-strength", "0", "--width", "480", "--height", "300"]
        with harness.Program(*args) as app:
            main = app.main_window()
            views = harness.wait_until(lambda: app.titled(r"^000 depth_scene\.png\(100%\)$"), what="image 0")[0]
            joined = (2 * SIZE[0], SIZE[1])
            harness.wait_until(lambda: harness.shown_pixels(app, views, joined, self.work, "views") == twice, timeout=10,
                           what="image 0 showing the two views")
            app.key(main, "alt+s")
            output = harness.wait_until(lambda: app.titled(r"^Hello,there!\(100%\)$"), timeout=30,
                                    what="the output window")[0]
            harness.wait_until(lambda: any(harness.shown_pixels(app, output, SIZE, self.work, "out")), timeout=10,
                           what="the first render")
            before = harness.shown_pixels(app, output, SIZE, self.work, "out")
            ox, oy = harness.client_origin(output, *SIZE)
            harness.click(ox + 100, oy + 100)
            harness.xdo("key", "--delay", 60, "d", "d", "d", "d")  # 8 px stronger
            harness.wait_until(lambda: harness.shown_pixels(app, output, SIZE, self.work, "out") != before, timeout=10,
                           what="the output rendered from the remade views")


if __name__ == "__main__":
    unittest.main()
