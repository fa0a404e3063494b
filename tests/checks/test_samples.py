"""The samples are what the repo's own generators draw: running them again
gives the committed stereo pair, pitch calibration pair and depth scene (its
photo and its 16-bit depth map), pixel for pixel."""

import os
import subprocess
import sys
import tempfile
import unittest

import qor_harness as harness

pixels = harness.picture_pixels

GENERATOR = os.path.join(harness.BUILD, "make_stereo_pair_win.exe")


class Samples(unittest.TestCase):
    def test_samples(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-samples-", ignore_cleanup_errors=True) as tmp:
            for name, args in (("stereo_pair.png", []), ("pitch_calibration.png", ["--calibration"])):
                made = os.path.join(tmp, name)
                harness.run("wine", GENERATOR, *args, harness.to_windows_path(made), timeout=60)
                committed = os.path.join(harness.SOURCE, "samples", name)
                assert pixels(made) == pixels(committed), f"samples/{name} is not what the generator draws"

    def test_depth_sample(self):
        def samples(path, kind):  # 16 bits a sample, so the depth map's low bytes count too
            return subprocess.run([harness.CONVERT, path, "-depth", "16", kind + ":-"], capture_output=True,
                                  check=True).stdout
        with tempfile.TemporaryDirectory(prefix="qor-e2e-samples-") as tmp:
            harness.run(sys.executable, os.path.join(harness.SOURCE, "scripts", "make_depth_sample.py"), tmp, timeout=120)
            for name, kind in (("depth_scene.png", "rgb"), ("depth_scene_depth.png", "gray")):
                committed = os.path.join(harness.SOURCE, "samples", name)
                assert samples(os.path.join(tmp, name), kind) == samples(committed, kind), \
                    f"samples/{name} is not what scripts/make_depth_sample.py draws"


if __name__ == "__main__":
    unittest.main()
