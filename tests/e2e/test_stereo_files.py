"""Stereo pictures in the shapes cameras and people keep them. A
multi-picture JPEG (.mpo) dropped on the main window opens as one picture,
its images side by side, each top-left in a cell of the largest size: its
halves are, pixel for pixel, the two JPEGs opened alone. --views joins
separate view files: --render gives the same output as the pair joined by
hand, and a view that cannot be read is named and nothing is written."""

import os
import shutil
import subprocess
import tempfile
import unittest

import mpo_file
import qor_harness as harness

CONVERT = harness.CONVERT
LEFT = (200, 150)
RIGHT = (180, 120)


def opened_alone(path, size, work, name):
    """A JPEG as the program shows it when opened by itself."""
    with harness.Program(harness.to_windows_path(path)) as app:
        app.main_window()
        window = harness.wait_until(lambda: app.titled(r"^000 .*\(100%\)$"), what=f"{name}'s window")[0]
        harness.wait_until(lambda: harness.shown_pixels(app, window, size, work, name) != b"\0" * (3 * size[0] * size[1]),
                       timeout=5, what=f"{name} painted")
        return harness.shown_pixels(app, window, size, work, name)


def crop_of(pixels, width, x, w, h):
    """Columns x .. x + w - 1 of the first h rows of RGB rows `width` wide."""
    return b"".join(pixels[3 * (y * width + x):3 * (y * width + x + w)] for y in range(h))


def check_dropped_mpo(work):
    left, right = os.path.join(work, "left.jpg"), os.path.join(work, "right.jpg")
    harness.run(CONVERT, "-size", f"{LEFT[0]}x{LEFT[1]}", "gradient:orange-navy", "-quality", "90", left)
    harness.run(CONVERT, "-size", f"{RIGHT[0]}x{RIGHT[1]}", "gradient:teal-pink", "-rotate", "90", "-resize",
            f"{RIGHT[0]}x{RIGHT[1]}!", "-quality", "90", right)
    with open(left, "rb") as a, open(right, "rb") as b:
        mpo = mpo_file.make_mpo([a.read(), b.read()])
    pair = os.path.join(work, "pair.mpo")
    with open(pair, "wb") as f:
        f.write(mpo)

    joined = (2 * LEFT[0], LEFT[1])
    with harness.Program() as app:
        main = app.main_window()
        x, y, w, h = harness.geometry(main)
        harness.drop_files(main, [pair], x + w // 2, y + h // 2)
        window = harness.wait_until(lambda: app.titled(r"^000 pair\.mpo\(100%\)$"), what="the .mpo's window")[0]
        harness.wait_until(lambda: harness.shown_pixels(app, window, joined, work, "mpo")[:3] != b"\0\0\0",
                       timeout=5, what="the .mpo painted")
        shown = harness.shown_pixels(app, window, joined, work, "mpo")
    alone_left = opened_alone(left, LEFT, work, "left")
    alone_right = opened_alone(right, RIGHT, work, "right")
    assert crop_of(shown, joined[0], 0, *LEFT) == alone_left, "the left half is not the first JPEG"
    assert crop_of(shown, joined[0], LEFT[0], *RIGHT) == alone_right, "the right cell is not the second JPEG"
    # The rest of the right cell is black.
    assert crop_of(shown, joined[0], LEFT[0] + RIGHT[0], LEFT[0] - RIGHT[0], LEFT[1]) == \
        b"\0" * (3 * (LEFT[0] - RIGHT[0]) * LEFT[1]), "the right cell is not black beside its picture"
    below = b"".join(shown[3 * (row * joined[0] + LEFT[0]):3 * ((row + 1) * joined[0])]
                     for row in range(RIGHT[1], LEFT[1]))
    assert below == b"\0" * len(below), "the right cell is not black below its picture"


def lenticular(*args, cwd):
    return subprocess.run(["wine", harness.EXE, *args], cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=60)


def check_views_render(work):
    left, right = os.path.join(work, "view_l.png"), os.path.join(work, "view_r.png")
    harness.run(CONVERT, "-size", "160x100", "gradient:red-yellow", left)
    harness.run(CONVERT, "-seed", "7", "-size", "150x110", "plasma:", right)
    by_hand = os.path.join(work, "by_hand.png")
    harness.run(CONVERT, "-background", "black", "-gravity", "northwest", "(", left, "-extent", "160x110", ")",
            "(", right, "-extent", "160x110", ")", "+append", by_hand)
    options = ["--width", "120", "--height", "90", "--pitch", "7.25"]
    done = lenticular("--render", "--views", "view_l.png", "view_r.png", "-o", "views.png", *options, cwd=work)
    assert done.returncode == 0, done.stderr
    done = lenticular("--render", "by_hand.png", "-o", "hand.png", *options, cwd=work)
    assert done.returncode == 0, done.stderr
    views, hand = harness.picture_pixels(os.path.join(work, "views.png")), harness.picture_pixels(os.path.join(work, "hand.png"))
    assert views == hand, "--views and the pair joined by hand render differently"
    assert views != b"\0" * len(views), "rendered nothing"

    failed = lenticular("--render", "--views", "view_l.png", "gone.png", "-o", "none.png", *options, cwd=work)
    assert failed.returncode == 1, failed.returncode
    assert "gone.png: cannot read: No such file or directory" in failed.stderr, failed.stderr
    assert not os.path.exists(os.path.join(work, "none.png")), "a file was written"
    # The windows start refuses it too, naming the file, before any window opens.
    failed = lenticular("--views", "gone.png", "view_r.png", cwd=work)
    assert failed.returncode == 1 and "lenticular: gone.png: cannot read" in failed.stderr, failed


class StereoFiles(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="qor-e2e-stereo-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)

    def test_dropped_mpo_is_its_jpegs_side_by_side(self):
        check_dropped_mpo(self.work)

    def test_views_render_as_the_pair_joined_by_hand(self):
        check_views_render(self.work)


if __name__ == "__main__":
    unittest.main()
