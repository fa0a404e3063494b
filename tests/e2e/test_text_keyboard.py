#!/usr/bin/env python3
"""Line input with real keyboard input, one test process at a time.

The keyboard goes to whichever window has the focus, so these in-process
tests of win_tests.exe cannot run beside other tests on the same display:
they are skipped there and run here, serially. The last one types on the X
display with xdotool, the way a person does.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import qor_e2e as e2e  # noqa: E402

BUILD = os.environ.get("QOR_BUILD") or os.path.join(os.path.dirname(__file__), "..", "..", "build", "win")
EXE = os.path.join(BUILD, "win_tests.exe")
ENV = dict(os.environ)
ENV.setdefault("WINEPREFIX", os.path.join(BUILD, "..", "wineprefix"))
ENV.setdefault("WINEDEBUG", "-all")

SENDINPUT_TESTS = [
    "LineInput.ATypedLineIsReturnedAndUpRetypesItInTheNextInput",
    "LineInput.BackspaceAtTheStartOfAWrappedRowReturnsToTheEndOfThePreviousOne",
    "LineInput.CtrlQClosesTheWindowAndTheWaitingInputReturnsAnEmptyLine",
    "LineInput.ExitDuringALineInputEndsItAndTheProcessPromptly",
    "LineInput.OnTheMainThreadPasteAndRecallGoThroughTheTextWindow",
    "LineInput.SAndCStartAndStopTheProgramUnlessALineInputTakesThem",
]
XDOTOOL_TEST = "LineInputFromX.KeysTypedOnTheDisplayReachTheLineAndUpRecallsIt"


def start(test, mode):
    env = dict(ENV, QOR_KEYBOARD=mode)
    return subprocess.Popen(["wine", EXE, "--gtest_filter=" + test], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, text=True)


def finish(test, proc, output=""):
    try:
        rest, _ = proc.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        rest, _ = proc.communicate()
        output += rest
        return f"{test}: timed out\n{output}"
    output += rest
    if proc.returncode != 0 or "[  PASSED  ] 1 test" not in output:
        return f"{test}: exit code {proc.returncode}\n{output}"
    return None


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=20)


def typed_on_x():
    proc = start(XDOTOOL_TEST, "xdotool")
    output = ""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        line = proc.stdout.readline()
        if not line:
            break
        output += line
        if line.strip() == "ready":
            # The text window took the focus when the line input began; as a
            # person would, click its caption first, so that the display's
            # focus is surely on it.
            window = e2e.wait_until(lambda: e2e.windows_named("^TextWindow 0$", proc.pid), timeout=10,
                                    what="the text window")[0]
            e2e.activate(window)
            xdotool("type", "--delay", "60", "xdo")
            xdotool("key", "--delay", "60", "Return")
            time.sleep(0.3)
            xdotool("key", "--delay", "60", "Up", "Return")
            break
    return finish(XDOTOOL_TEST, proc, output)


def main():
    failures = []
    for test in SENDINPUT_TESTS:
        failure = finish(test, start(test, "sendinput"))
        if failure:
            failures.append(failure)
    failure = typed_on_x()
    if failure:
        failures.append(failure)
    for f in failures:
        print(f)
    print(f"{len(SENDINPUT_TESTS) + 1 - len(failures)} of {len(SENDINPUT_TESTS) + 1} keyboard tests passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
