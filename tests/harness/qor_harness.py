"""The harness that the end-to-end tests, the runners, the repository
checks and the measuring scripts share: start the real .exe under Wine on
the run's X server and use it as a person would, through xdotool; run the
Win32 tests one process each; drive the composer's boxes.

Environment (set by ctest and scripts/common.sh): QOR_EXE (the .exe),
QOR_BUILD (the Windows build dir), QOR_SOURCE (the source tree), DISPLAY,
WINEPREFIX, and PYTHONPATH naming tests/harness (every user imports it as
`import qor_harness as harness`).

    with Program() as app:
        main = app.main_window()
        app.key(main, "s")             # Start
        shot = app.screenshot("start.png")
"""

import os
import queue
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading
import time

EXE = os.environ.get("QOR_EXE", "")
BUILD = os.environ.get("QOR_BUILD", "")
SOURCE = os.environ.get("QOR_SOURCE", os.path.dirname(os.path.dirname(os.path.dirname(__file__))))


def run(*args, timeout=20, check=True):
    """Runs a command, returns its stdout as text."""
    out = subprocess.run(list(args), capture_output=True, text=True, timeout=timeout)
    if check and out.returncode != 0:
        raise RuntimeError(f"{args[0]} failed ({out.returncode}): {out.stderr.strip()}")
    return out.stdout


CONVERT = shutil.which("convert-im6.q16") or "convert"  # ImageMagick's, not a stand-in


def picture_pixels(path):
    """A picture file's pixels as 8-bit RGB triples, top-down rows."""
    return subprocess.run([CONVERT, path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout


def xdo(*args, timeout=20, check=True):
    return run("xdotool", *[str(a) for a in args], timeout=timeout, check=check)


def wait_until(condition, timeout=15.0, interval=0.05, what="condition"):
    """Polls condition() until it returns something true; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout}s waiting for {what}")
        time.sleep(interval)


def windows_named(pattern, pid=None):
    """X window ids whose name matches the regular expression (visible
    only); with pid, only the windows of that process."""
    args = ["search", "--all", "--onlyvisible"] + (["--pid", pid] if pid else []) + ["--name", pattern]
    out = xdo(*args, check=False)
    return [int(w) for w in out.split()]


def window_name(window):
    return xdo("getwindowname", window, check=False).strip()


def geometry(window):
    """(x, y, width, height) of an X window, which with Wine's unmanaged
    windows is the Win32 window rectangle."""
    out = xdo("getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def pointer():
    out = xdo("getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def move_pointer(x, y):
    """Moves the pointer and waits until X has moved it (--sync would wait
    for ever when the pointer is already there)."""
    if pointer() != (x, y):
        xdo("mousemove", "--sync", x, y, timeout=5)


def focused_window():
    out = xdo("getwindowfocus", check=False).strip()
    return int(out) if out.isdigit() else 0


def click(x, y, button=1):
    move_pointer(x, y)
    xdo("click", button)


def activate(window):
    """Clicks the window's caption so that Wine makes it active: keys go
    to Wine's active window whichever X window is named."""
    x, y, w, _ = geometry(window)
    click(x + min(w // 2, 60), y + 8)
    # No window manager: the X focus, which Wine moves on activation,
    # tells which window is active.
    try:
        wait_until(lambda: focused_window() == window, timeout=2, what="the window to become active")
    except TimeoutError:
        # Wine moves the X focus only when the active window changes: a
        # window that the program already made active (a line input, a
        # message box) while the X focus lay elsewhere keeps it there. Give
        # it the focus as a window manager would.
        xdo("windowfocus", window, timeout=5, check=False)
        wait_until(lambda: focused_window() == window, timeout=5, what="the window to become active")


def pixel(png, x, y):
    """(r, g, b) of one pixel of a PNG, through ImageMagick."""
    out = run(CONVERT, png, "-format", f"%[fx:int(255*p{{{x},{y}}}.r+0.5)],%[fx:int(255*p{{{x},{y}}}.g+0.5)],"
              f"%[fx:int(255*p{{{x},{y}}}.b+0.5)]", "info:")
    return tuple(int(v) for v in out.split(","))


def visible_windows():
    """Every visible X window (a popup menu is one, without a name)."""
    return set(int(w) for w in xdo("search", "--onlyvisible", "--name", "", check=False).split())


def client_origin(window, client_width, client_height):
    """Screen position of the window's client area (unmanaged windows: the X
    geometry is the Win32 window rectangle, frame and caption included)."""
    x, y, w, h = geometry(window)
    frame = (w - client_width) // 2
    return x + frame, y + h - client_height - frame


def shown_pixels(app, window, size, work, name):
    """The picture an image window shows at 100 %, read off the screen
    (8-bit RGB triples); the screenshot and its crop stay in `work`."""
    ox, oy = client_origin(window, *size)
    shot = app.screenshot(os.path.join(work, name + "-screen.png"))
    crop = os.path.join(work, name + ".png")
    run(CONVERT, shot, "-crop", f"{size[0]}x{size[1]}+{ox}+{oy}", "+repage", crop)
    return picture_pixels(crop)


def distinct_colours(png, x, y, w, h):
    """How many colours a rectangle of a PNG holds."""
    return int(run(CONVERT, png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-format", "%k", "info:"))


def screen_bytes(app, rect):
    """The RGB bytes of a rectangle (x, y, w, h) of the screen."""
    shot = app.screenshot(os.path.join(app.cwd, "screen.png"))
    x, y, w, h = rect
    return subprocess.run([CONVERT, shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True, timeout=30).stdout


def wait_for_change(app, rect, before, what):
    wait_until(lambda: screen_bytes(app, rect) != before, timeout=10, interval=0.2, what=what)


def wait_for_picture(app, window, size, timeout=20, what="the first picture in its window"):
    """Waits until an image window's client area (size = its width and
    height) shows a picture: more than the one colour it has before."""
    ox, oy = client_origin(window, *size)
    shot = os.path.join(app.cwd, "picture-shown.png")
    wait_until(lambda: distinct_colours(app.screenshot(shot), ox, oy, *size) > 1, timeout, interval=0.2, what=what)


def open_popup(window, x, y, ctrl=False):
    """Right-clicks the window at screen position (x, y), with Ctrl held when
    asked, and waits for one popup menu to show. Returns the windows that
    were visible before, to tell when the menus have closed."""
    activate(window)
    base = visible_windows()
    move_pointer(x, y)
    if ctrl:
        xdo("keydown", "ctrl")
    xdo("click", 3)
    if ctrl:
        xdo("keyup", "ctrl")
    wait_until(lambda: len(visible_windows() - base) == 1, what="a popup menu")
    return base


def expect_no_failures(test, failures):
    """Fails the unittest test case with every failure of a list, when it
    holds any (for a test that checks many things before it reports)."""
    if failures:
        test.fail("\n\n".join(failures))


# ---------------------------------------------------------------- in-process Win32 tests
def win_test_names(pattern, env=None):
    """The tests of win_tests.exe that --gtest_filter=pattern selects, as
    Suite.Name, as the executable itself lists them. A test whose suite is
    not named for what it needs (scripts/check_test_suites.py) fails the
    listing: it would run beside others that it disturbs, or be left out."""
    check = subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "check_test_suites.py"), SOURCE],
                           capture_output=True, text=True, timeout=60)
    if check.returncode != 0:
        raise AssertionError("suites not named for their needs:\n" + check.stdout)
    out = subprocess.run(["wine", os.path.join(BUILD, "win_tests.exe"), f"--gtest_filter={pattern}",
                          "--gtest_list_tests"], cwd=BUILD, env=env, capture_output=True, text=True,
                         timeout=90, stdin=subprocess.DEVNULL).stdout
    names, suite = [], None
    for line in out.splitlines():
        if not line.strip() or line.startswith(("Note:", "Running")):
            continue
        if not line.startswith(" "):
            suite = line.strip()
        else:
            names.append(suite + line.split("#")[0].strip())
    return names


def _act_for_test(request, pid):
    """Does what a test asked of its runner ("e2e: ..." on its output)."""
    verb, _, rest = request.partition(" ")
    if verb == "activate":
        activate(wait_until(lambda: windows_named(rest, pid), timeout=10, what=f"window {rest!r}")[0])
    elif verb == "xdotool":
        xdo(*shlex.split(rest))
    else:
        raise ValueError(f"unknown request {request!r}")


def _forward_lines(stream, lines):
    for line in stream:
        lines.put(line)
    lines.put(None)


def _answer(proc, text):
    try:
        proc.stdin.write(text + "\n")
        proc.stdin.flush()
    except OSError:  # the test has ended meanwhile
        pass


def run_win_test(name, env=None, timeout=90):
    """Runs one test of win_tests.exe in a process of its own, doing what it
    asks of the runner as it asks and answering "done" (or "failed") on its
    input once done, so that the test goes on only after the act. Returns
    (passed, output); a skipped test has not passed."""
    proc = subprocess.Popen(["wine", os.path.join(BUILD, "win_tests.exe"), f"--gtest_filter={name}"],
                            cwd=BUILD, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    lines = queue.Queue()
    threading.Thread(target=_forward_lines, args=(proc.stdout, lines), daemon=True).start()
    output, deadline = "", time.monotonic() + timeout
    try:
        while True:
            try:
                line = lines.get(timeout=max(0.1, deadline - time.monotonic()))
            except queue.Empty:
                return False, output + "\n(timed out)"
            if line is None:
                break
            output += line
            if line.startswith("e2e: "):
                try:
                    _act_for_test(line[5:].strip(), proc.pid)
                except Exception:
                    _answer(proc, "failed")
                    raise
                _answer(proc, "done")
        proc.wait(timeout=max(1, deadline - time.monotonic()))
    except Exception as error:  # noqa: BLE001 - reported as the test's failure
        return False, f"{output}\n({error})"
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        try:
            proc.stdin.close()
        except OSError:
            pass
    passed = proc.returncode == 0 and "[  PASSED  ] 1 test" in output and "SKIPPED" not in output
    return passed, output


def to_windows_path(path):
    return run("winepath", "-w", path).strip()


class Program:
    """The composer (or another .exe) running under Wine for one test."""

    def __init__(self, *args, exe=None, cwd=None, env=None):
        self.exe = exe or EXE
        self.args = list(args)
        self.own_cwd = cwd is None
        self.cwd = cwd or tempfile.mkdtemp(prefix="qor-e2e-")
        self.env = dict(os.environ, **(env or {}))
        self.process = None

    def __enter__(self):
        self.process = subprocess.Popen(["wine", self.exe, *self.args], cwd=self.cwd, env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        try:
            if self.process.poll() is None:
                main = windows_named("^QORLIB$", self.process.pid)
                if main:
                    self.key(main[0], "x")
                try:
                    self.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait(timeout=10)
        finally:
            if self.own_cwd:
                shutil.rmtree(self.cwd, ignore_errors=True)

    def wait_exit(self, timeout=15):
        """Waits for the process to end and returns its exit code."""
        return self.process.wait(timeout=timeout)

    def window(self, pattern, timeout=15):
        """The first visible window whose title matches pattern."""
        found = wait_until(lambda: windows_named(pattern, self.process.pid), timeout,
                           what=f"window {pattern!r}")
        return found[0]

    def titled(self, pattern):
        """The program's windows whose title matches pattern (xdotool's search
        matches any of its criteria, so the title is checked here)."""
        return [w for w in windows_named(pattern, self.process.pid) if re.search(pattern, window_name(w))]

    def main_window(self, timeout=20):
        """The main window once its drop-in animation has settled."""
        main = self.window("^QORLIB$", timeout)
        last = [None]

        def settled():
            g = geometry(main)
            ok = g == last[0]
            last[0] = g
            return ok
        wait_until(settled, timeout=10, interval=0.3, what="the main window to settle")
        return main

    def set_up_done(self, timeout=20):
        """The composer's main window once its set-up has ended: the set-up
        opens the text window, the button box and last the input box, each
        taking the activation (and the X focus) as it opens."""
        box = self.window(r"^InputBox$", timeout)
        wait_until(lambda: focused_window() == box, timeout, what="the input box, opened last, active")
        return self.main_window(timeout)

    # ---------------------------------------------------------- input
    def activate(self, window):
        activate(window)

    def click(self, x, y, button=1):
        click(x, y, button)

    def key(self, window, *keys):
        self.activate(window)
        xdo("key", "--delay", 30, *keys)

    def type(self, window, text):
        self.activate(window)
        xdo("type", "--delay", 40, text)

    def drag(self, start, end, ctrl=False, steps=12):
        """Presses the left button at start, moves to end in steps, releases;
        with ctrl, Ctrl is held throughout."""
        (x0, y0), (x1, y1) = start, end
        # Wine takes the press as a drag's start, and then each motion, at the
        # pace of the window thread's messages, and nothing on the X side
        # shows that it has: the steps are paced instead of polled.
        move_pointer(x0, y0)
        if ctrl:
            xdo("keydown", "ctrl")
        try:
            xdo("mousedown", 1)
            time.sleep(0.1)
            for i in range(1, steps + 1):
                move_pointer(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
                time.sleep(0.03)
            time.sleep(0.1)
            xdo("mouseup", 1)
        finally:
            if ctrl:
                xdo("keyup", "ctrl")
        time.sleep(0.2)

    def drag_caption(self, window, dx, dy, ctrl=False):
        """Drags a window by its caption by (dx, dy) screen pixels."""
        x, y, w, _ = geometry(window)
        grab = (x + min(w // 2, 60), y + 8)
        self.drag(grab, (grab[0] + dx, grab[1] + dy), ctrl=ctrl)

    # ---------------------------------------------------------- output
    def screenshot(self, path, window=None):
        """Saves a PNG of the screen (or of one window) and returns its path."""
        target = str(window) if window else "root"
        importer = shutil.which("import-im6.q16") or "import"
        run(importer, "-window", target, path, timeout=30)
        return path


def drop_files(window, paths, x, y, timeout=10.0):
    """Drops files onto an X window at screen position (x, y) as a file
    manager would, through the XDND exchange (Wine turns it into
    WM_DROPFILES). Returns once the target has finished the drop."""
    try:
        from Xlib import X, display
    except ImportError:  # Debian's python3-xlib, under another Python on PATH
        import sys
        sys.path.append("/usr/lib/python3/dist-packages")
        from Xlib import X, display
    from Xlib.protocol import event
    import urllib.parse

    d = display.Display()
    try:
        atom = d.intern_atom
        source = d.screen().root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
        target = d.create_resource_object("window", window)
        uris = "".join("file://" + urllib.parse.quote(os.path.abspath(p)) + "\r\n" for p in paths).encode()
        uri_list = atom("text/uri-list")
        source.set_selection_owner(atom("XdndSelection"), X.CurrentTime)

        def send(name, data):
            target.send_event(event.ClientMessage(window=target, client_type=atom(name),
                                                  data=(32, data + [0] * (5 - len(data)))))
            d.flush()

        send("XdndEnter", [source.id, 5 << 24, uri_list])
        send("XdndPosition", [source.id, 0, (x << 16) | y, X.CurrentTime, atom("XdndActionCopy")])
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not d.pending_events():
                time.sleep(0.02)
                continue
            ev = d.next_event()
            if ev.type == X.SelectionRequest:
                ev.requestor.change_property(ev.property, ev.target, 8, uris)
                ev.requestor.send_event(event.SelectionNotify(time=ev.time, requestor=ev.requestor,
                                                               selection=ev.selection, target=ev.target,
                                                               property=ev.property))
                d.flush()
            elif ev.type == X.ClientMessage and ev.client_type == atom("XdndStatus"):
                if not ev.data[1][1] & 1:
                    raise RuntimeError("the window refused the drop")
                send("XdndDrop", [source.id, 0, X.CurrentTime])
            elif ev.type == X.ClientMessage and ev.client_type == atom("XdndFinished"):
                return
        raise TimeoutError("the drop was never finished")
    finally:
        d.close()


# ---------------------------------------------------------------- the X clipboard
def set_clipboard(text):
    # xclip keeps serving the selection in the background until someone
    # else takes it.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text, text=True, timeout=10, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def clipboard():
    out = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True, timeout=10)
    return out.stdout if out.returncode == 0 else None


# ---------------------------------------------------------------- the composer
FRAME, CAPTION = 4, 19  # Wine's sizing frame and caption heights


def button_centre(box, index):
    """Screen position of the middle of button `index` of the composer's
    button box (two columns, eight rows, 4 px apart), from the box's X window."""
    x, y, w, h = geometry(box)
    bw = (w - 2 * FRAME - 3 * 4) // 2
    bh = (h - 2 * FRAME - CAPTION - 9 * 4) // 8
    col, row = index % 2, index // 2
    return x + FRAME + 4 + col * (bw + 4) + bw // 2, y + FRAME + CAPTION + 4 + row * (bh + 4) + bh // 2


RENDER_TOOL = os.path.join(os.path.dirname(os.path.abspath(BUILD)), "native", "lenticular-render")


def titled_window(app, pattern, timeout=20):
    """The first of the program's windows whose title matches pattern."""
    return wait_until(lambda: app.titled(pattern), timeout, what=f"window {pattern!r}")[0]


def raw_rgb(png):
    """(width, height, bytes) of a picture as 8-bit RGB triples."""
    size = run(CONVERT, png, "-format", "%w %h", "info:").split()
    return int(size[0]), int(size[1]), picture_pixels(png)


class Composer:
    """The composer of a running Program, used through its boxes."""

    def __init__(self, app, sample):
        self.app = app
        self.sample = sample

    def start(self, key="alt+s"):
        # alt+s: "Start(S)" on the menu bar, through its mnemonic; s: the
        # main window's Start key.
        self.app.key(self.app.main_window(), key)

    def button(self, index):
        box = titled_window(self.app, "^ButtonBox$")
        self.app.activate(box)  # brings it above the output window
        self.app.click(*button_centre(box, index))

    def type_field(self, row, text):
        box = titled_window(self.app, "^InputBox$")
        self.app.activate(box)
        x, y, w, _ = geometry(box)
        self.app.click(x + w - FRAME - 20, y + FRAME + CAPTION + 4 + 28 * row + 12)
        xdo("key", "--delay", 30, "End", *["BackSpace"] * 8)
        xdo("type", "--delay", 40, text)
        xdo("key", "Tab")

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
        wait_until(written, timeout=timeout, interval=0.3, what="lenti_test.png")
        return raw_rgb(path)

    def capture_until(self, want, what, timeout=20):
        """Captures until the capture is `want` (a change made through the
        boxes shows in the capture once the run's control loop has taken it
        in and rendered); fails with the last difference otherwise."""
        deadline = time.monotonic() + timeout
        while True:
            got = self.capture()
            if got == want:
                return got
            if time.monotonic() > deadline:
                assert_same(got, want, what)
                return got
            time.sleep(0.2)

    def expected(self, width=800, height=480, pitch="17.33", aa=1, beta=0):
        out = os.path.join(self.app.cwd, "expected.png")
        options = ["--width", str(width), "--height", str(height), "--pitch", pitch]
        options += ([] if aa else ["--no-aa"]) + (["--beta"] if beta else [])
        subprocess.run([RENDER_TOOL, self.sample, "-o", out, *options], capture_output=True, check=True)
        return raw_rgb(out)

    def windowless(self):
        """What lenticular.exe --render writes for the sample at the defaults."""
        out = os.path.join(self.app.cwd, "windowless.png")
        run("wine", EXE, "--render", to_windows_path(self.sample), "-o", to_windows_path(out),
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
