"""scripts/package.sh makes lenticular-<version>-win32.zip with the .exe, the
samples, the user guide and a short README; the .exe unpacked from it opens
the sample pair in its window and renders it without windows."""

import os
import re
import subprocess
import tempfile
import unittest
import zipfile

import qor_harness as harness


class Package(unittest.TestCase):
    def test_package(self):
        root = os.path.dirname(os.path.abspath(harness.BUILD))
        env = dict(os.environ, QOR_BUILD=root)
        done = subprocess.run([os.path.join(harness.SOURCE, "scripts", "package.sh")], env=env, capture_output=True,
                              text=True, timeout=600, stdin=subprocess.DEVNULL)
        assert done.returncode == 0, done.stderr[-2000:]
        path = done.stdout.strip().splitlines()[-1]
        version = re.search(r'QOR_VersionText\[\] = "([0-9.]+)"',
                            open(os.path.join(harness.SOURCE, "include", "qorlib.h")).read()).group(1)
        assert os.path.basename(path) == f"lenticular-{version}-win32.zip", path
        top = f"lenticular-{version}-win32/"
        names = set(zipfile.ZipFile(path).namelist())
        for wanted in ("lenticular.exe", "README.txt", "docs/user-guide.md", "samples/stereo_pair.png",
                       "samples/pitch_calibration.png"):
            assert top + wanted in names, f"{wanted} is not in the zip: {sorted(names)}"

        with tempfile.TemporaryDirectory(prefix="qor-e2e-package-", ignore_cleanup_errors=True) as tmp:
            zipfile.ZipFile(path).extractall(tmp)
            folder = os.path.join(tmp, top)
            exe = os.path.join(folder, "lenticular.exe")
            sample = os.path.join(folder, "samples", "stereo_pair.png")
            out = os.path.join(tmp, "out.png")
            code = subprocess.run(["wine", exe, "--render", harness.to_windows_path(sample), "-o", harness.to_windows_path(out)],
                                  capture_output=True, timeout=60).returncode
            assert code == 0 and os.path.getsize(out) > 0, f"--render gave exit code {code}"
            with harness.Program(harness.to_windows_path(sample), exe=exe) as app:
                app.main_window()
                app.window(r"^000 stereo_pair\.png")


if __name__ == "__main__":
    unittest.main()
