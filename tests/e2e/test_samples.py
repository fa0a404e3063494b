"""The samples are what the repo's own generator draws: running it again
gives the committed stereo pair and pitch calibration pair, pixel for pixel."""

import os
import sys
import tempfile
import unittest

import qor_e2e as e2e

pixels = e2e.picture_pixels

GENERATOR = os.path.join(e2e.BUILD, "make_stereo_pair_win.exe")


class Samples(unittest.TestCase):
    def test_samples(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-samples-", ignore_cleanup_errors=True) as tmp:
            for name, args in (("stereo_pair.png", []), ("pitch_calibration.png", ["--calibration"])):
                made = os.path.join(tmp, name)
                e2e.run("wine", GENERATOR, *args, e2e.to_windows_path(made), timeout=60)
                committed = os.path.join(e2e.SOURCE, "samples", name)
                assert pixels(made) == pixels(committed), f"samples/{name} is not what the generator draws"


if __name__ == "__main__":
    unittest.main()
