"""Exit during a composer run ends the program at once, with exit code 0:
the control loop returns when Exit is asked, so the worker leaves by itself
well inside the two seconds Exit waits before it gives up on a worker. A
"cap" whose file has begun to be written when Exit is chosen is finished
first: lenti_test.png is then a whole picture of the output's size."""

import os
import time
import unittest

import qor_harness as harness

WITHIN = 1.0  # seconds from the Exit key to the process's end (Wine's own teardown included)


def exit_and_time(app):
    main = app.main_window()
    app.activate(main)
    t0 = time.monotonic()
    harness.xdo("key", "x")
    code = app.wait_exit(timeout=15)
    return code, time.monotonic() - t0


class ExitDuringRun(unittest.TestCase):
    def start(self, app):
        app.main_window()
        harness.titled_window(app, r"^000 stereo_pair\.png")
        c = harness.Composer(app, self.sample)
        c.start()
        output = harness.titled_window(app, r"^Hello,there!\(100%\)$", timeout=30)
        harness.wait_for_picture(app, output, (800, 480), what="the run's first render")
        return c

    def setUp(self):
        self.sample = os.path.join(harness.SOURCE, "samples", "stereo_pair.png")

    def test_exit_during_a_run_ends_at_once(self):
        with harness.Program(harness.to_windows_path(self.sample)) as app:
            self.start(app)
            code, elapsed = exit_and_time(app)
            print(f"exit during a run: code {code} after {elapsed:.2f} s")
            self.assertEqual(code, 0)
            self.assertLess(elapsed, WITHIN)

    def test_a_capture_in_progress_is_finished_before_exit(self):
        with harness.Program(harness.to_windows_path(self.sample)) as app:
            c = self.start(app)
            path = os.path.join(app.cwd, "lenti_test.png")
            c.button(7)  # cap
            harness.wait_until(lambda: os.path.exists(path), timeout=15, interval=0.01, what="lenti_test.png begun")
            code, elapsed = exit_and_time(app)
            print(f"exit after a capture: code {code} after {elapsed:.2f} s")
            self.assertEqual(code, 0)
            self.assertLess(elapsed, WITHIN)
            w, h, pixels = harness.raw_rgb(path)
            self.assertEqual((w, h, len(pixels)), (800, 480, 800 * 480 * 3))


if __name__ == "__main__":
    unittest.main()
