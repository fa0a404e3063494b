"""Drives lenticular.exe into four waiting states as a person would and
reports, for each, the CPU share of one core that the program and its
wineserver used over 5 s (from /proc: user plus system time). Run it
through scripts/cpu.sh, which builds and provides the display."""

import os
import sys
import time

import qor_harness as harness

SPAN = 5.0
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    """User plus system time of a process so far, in clock ticks."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def processes():
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/cmdline", "rb") as f:
                    yield int(name), f.read().split(b"\0")
            except OSError:
                pass


def in_prefix(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return b"WINEPREFIX=" + os.environ["WINEPREFIX"].encode() in f.read().split(b"\0")
    except OSError:
        return False


def program_pid(parent):
    """The Wine process of this prefix that runs lenticular.exe (the
    launcher may have handed over to it); other builds run their own."""
    for pid, args in processes():
        if pid == parent or (any(a.lower().endswith(b"lenticular.exe") for a in args) and in_prefix(pid)):
            return pid
    raise RuntimeError("the program is not running")


def wineserver_pid():
    """The wineserver of this prefix: it works in the server folder named
    after the prefix's device and inode."""
    st = os.stat(os.environ["WINEPREFIX"])
    folder = f"server-{st.st_dev:x}-{st.st_ino:x}"
    for pid, args in processes():
        if args and os.path.basename(args[0]).startswith(b"wineserver"):
            try:
                if os.path.basename(os.readlink(f"/proc/{pid}/cwd")) == folder:
                    return pid
            except OSError:
                pass
    raise RuntimeError("no wineserver of this prefix")


def measure(program, server):
    p0, s0, t0 = cpu_ticks(program), cpu_ticks(server), time.monotonic()
    time.sleep(SPAN)
    p1, s1, t1 = cpu_ticks(program), cpu_ticks(server), time.monotonic()
    seconds = (t1 - t0) * TICKS
    return 100.0 * (p1 - p0) / seconds, 100.0 * (s1 - s0) / seconds


def main():
    sample = os.path.join(harness.SOURCE, "samples", "stereo_pair.png")
    rows = []
    with harness.Program(harness.to_windows_path(sample)) as app:
        main_window = app.main_window()
        picture = app.window(r"^000 stereo_pair\.png")
        text = app.window(r"^TextWindow 0")
        time.sleep(2)
        program, server = program_pid(app.process.pid), wineserver_pid()

        rows.append(("idle, no run", measure(program, server)))

        # Tools menu (Ctrl+right click), Information > Line(RGB): a pick waits for its row.
        x, y, w, h = harness.geometry(picture)
        harness.open_popup(picture, x + w // 3, y + h // 3, ctrl=True)
        harness.xdo("key", "--delay", 80, "Down", "Down", "Right", "Down", "Return")
        time.sleep(1)
        rows.append(("a pick waiting (Line(RGB))", measure(program, server)))
        harness.click(x + w // 3, y + h // 3, button=3)  # a right click cancels it
        time.sleep(0.5)

        # The main window's popup, Image Window: "Width=" waits in text window 0.
        x, y, w, h = harness.geometry(main_window)
        harness.open_popup(main_window, x + w // 2, y + h // 2)
        harness.xdo("key", "--delay", 80, "Down", "Down", "Down", "Down", "Down", "Return")
        time.sleep(1.5)
        rows.append(("Image Window dialogue waiting for Width=", measure(program, server)))
        for value in ("16", "16", "32"):
            app.type(text, value)
            harness.xdo("key", "Return")
            time.sleep(0.3)

        app.key(main_window, "s")
        app.window(r"^Hello,there!\(100%\)$", timeout=30)
        time.sleep(2)
        rows.append(("composer loop (inside its wait)", measure(program, server)))

    print(f"{'state':44} {'program':>8} {'wineserver':>11} {'sum':>6}")
    for name, (p, s) in rows:
        print(f"{name:44} {p:7.1f}% {s:10.1f}% {p + s:5.1f}%")
    return 0


if __name__ == "__main__":
    sys.exit(main())
