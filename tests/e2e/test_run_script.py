#!/usr/bin/env python3
"""scripts/run.sh on a machine without a display: it starts an Xvfb of its
own before any Wine process of its prefix, the composer's main window opens
on the display it printed, and X ends the program with exit code 0. A
wineserver of that prefix already running without a display (as one left by
a Wine tool started headless) must not stop it. The script runs against the
test run's build (its set-up and build steps are then quick no-ops) with a
Wine prefix of its own, so that ending that prefix's wineserver leaves the
test run's alone."""
import os
import re
import signal
import subprocess
import threading
import time
import unittest

import qor_harness as harness


def run_script(env):
    """Runs run.sh; returns (exit code, its output) or a problem text."""
    proc = subprocess.Popen([os.path.join(harness.SOURCE, "scripts", "run.sh")], env=env, stdin=subprocess.DEVNULL, start_new_session=True,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = []
    threading.Thread(target=lambda: lines.extend(proc.stdout), daemon=True).start()
    saved_display = os.environ.get("DISPLAY")
    try:
        display = harness.wait_until(
            lambda: next((m.group(1) for m in map(re.compile(r"running on Xvfb (:\d+)").search, list(lines)) if m),
                         None), timeout=150, what="the display run.sh prints")
        os.environ["DISPLAY"] = display
        window = harness.wait_until(lambda: harness.windows_named("^QORLIB$"), timeout=30, what="the main window")[0]
        # The composer's set-up opens its windows after the main window and
        # may take the focus from it: activate and press X until it ends.
        code = None
        for _ in range(10):
            try:
                harness.activate(window)
                harness.xdo("key", "x")
            except (RuntimeError, TimeoutError):
                # The X may end the program, and run.sh's Xvfb with it, before
                # xdotool has returned: a lost display is an error only while
                # run.sh is still running (the wait then raises).
                code = proc.wait(timeout=10)
                break
            try:
                code = proc.wait(timeout=3)
                break
            except subprocess.TimeoutExpired:
                continue
    except Exception as error:  # noqa: BLE001 - reported as the test's failure
        return None, f"{error}\n{''.join(lines)[-2000:]}"
    finally:
        if saved_display is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = saved_display
        # The whole group: run.sh's Xvfb and Wine outlive a killed shell.
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGTERM)
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
    return code, "".join(lines)


class RunScript(unittest.TestCase):
    def test_run_script(self):
        build_root = os.path.dirname(harness.BUILD.rstrip("/"))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QOR_BUILD", "WINEPREFIX")}
        env.update(QOR_BUILD=build_root, QOR_WINEPREFIX=os.path.join(build_root, "run-script-prefix"), JOBS="2")
        failures = []
        # A Wine tool started without a display leaves the prefix's wineserver
        # and desktop without one (set-up makes the prefix the first time).
        setup = subprocess.run([os.path.join(harness.SOURCE, "scripts", "setup.sh")], env=env, capture_output=True,
                               text=True, timeout=300)
        self.assertEqual(setup.returncode, 0, f"setup.sh failed:\n{setup.stdout[-2000:]}{setup.stderr[-2000:]}")
        subprocess.run(["wineserver", "-p5"], env=dict(env, WINEPREFIX=env["QOR_WINEPREFIX"]), timeout=30)
        subprocess.run(["winepath", "-w", "."], env=dict(env, WINEPREFIX=env["QOR_WINEPREFIX"]), capture_output=True,
                       timeout=60)
        t0 = time.monotonic()
        code, output = run_script(env)
        if code != 0:
            failures.append(f"run.sh ended with {code}, expected 0:\n{output[-2000:]}")
        subprocess.run(["wineserver", "-k"], env=dict(env, WINEPREFIX=env["QOR_WINEPREFIX"]), timeout=30)
        print(f"run.sh took {time.monotonic() - t0:.1f} s")
        harness.expect_no_failures(self, failures)


if __name__ == "__main__":
    unittest.main()
