"""lenticular.exe on the command line, without windows: a refused value ends
it with exit code 2 and its message before any window opens; --render writes
one PNG per source into a folder, names each source that fails and still
writes the others, and leaves no file where it cannot write, whether one
process renders them or several at once (-j); its pictures equal, pixel for
pixel, those of the native lenticular-render for the same sources and
options, and those it renders on one thread, and its PNG files read back whole
through zlib alone."""

import contextlib
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

import qor_harness as harness

pixels = harness.picture_pixels

NATIVE = os.path.join(os.path.dirname(os.path.abspath(harness.BUILD)), "native", "lenticular-render")
SAMPLE = os.path.join(harness.SOURCE, "samples", "stereo_pair.png")


def lenticular(*args, cwd=None):
    """Runs lenticular.exe to its end: (exit code, stdout, stderr), while
    watching the display for any window of it."""
    process = subprocess.Popen(["wine", harness.EXE, *args], cwd=cwd, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    seen = []
    while process.poll() is None:
        seen += harness.windows_named(".", process.pid)
    out, err = process.communicate(timeout=60)
    assert not seen, f"lenticular.exe {' '.join(args)} opened windows"
    return process.returncode, out, err


def win(path):
    return harness.to_windows_path(path)


@contextlib.contextmanager
def read_only_folder(path):
    """A folder nothing can be written into, whoever runs the test: root
    writes into any folder whatever its mode, so a read-only mount serves."""
    os.mkdir(path)
    if os.geteuid() != 0:
        os.chmod(path, 0o555)
        yield True
        return
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", path]).returncode == 0
    try:
        yield mounted
    finally:
        if mounted:
            subprocess.run(["umount", "-l", path])


def check_refusals():
    code, out, err = lenticular("--width", "2000", "pair.png")
    assert code == 2, f"exit code {code}"
    assert err.strip() == "lenticular: --width: expected a whole number from 1 to 1920, got '2000'", err
    code, out, err = lenticular("--render", "a.png", "-o", "x.png", "--frobnicate")
    assert code == 2 and "unknown option '--frobnicate'" in err, (code, err)
    code, out, err = lenticular("--help")
    assert code == 0 and "--render SOURCE... -o OUT" in out and "--pitch P" in out, (code, out)
    code, out, _ = lenticular("--version")
    assert code == 0 and out.startswith("lenticular "), (code, out)


def check_folder_of_sources(tmp):
    sources = os.path.join(tmp, "sources")
    os.mkdir(sources)
    left = os.path.join(sources, "left pair.png")
    shutil.copy(SAMPLE, left)
    small = os.path.join(sources, "small.png")
    harness.run(harness.CONVERT, "-size", "1x4", "xc:red", small)
    notes = os.path.join(sources, "notes.png")
    with open(notes, "w") as f:
        f.write("no picture here")
    out_dir = os.path.join(tmp, "out")
    os.mkdir(out_dir)
    options = ["--pitch", "12.5", "--gap", "1", "--pos", "2", "--bgr", "--normal", "--width", "640"]
    code, out, err = lenticular("--render", win(SAMPLE), win(notes), win(left), win(small), "-o", win(out_dir),
                                *options)
    assert code == 1, f"exit code {code}: {err}"
    assert f"lenticular: {win(notes)}: not a picture" in err, err
    assert f"lenticular: {win(small)}: too small for 2 views (1 pixel wide)" in err, err
    assert sorted(os.listdir(out_dir)) == ["left pair_lenti.png", "stereo_pair_lenti.png"], os.listdir(out_dir)
    assert f"{win(left)} -> {win(out_dir)}\\left pair_lenti.png (640x480)" in out, out

    # The native command gives the same pictures for the same sources.
    native_dir = os.path.join(tmp, "native")
    os.mkdir(native_dir)
    done = subprocess.run([NATIVE, SAMPLE, left, "-o", native_dir, *options], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    for name in ("stereo_pair_lenti.png", "left pair_lenti.png"):
        assert pixels(os.path.join(out_dir, name)) == pixels(os.path.join(native_dir, name)), name
    plain = os.path.join(tmp, "plain.png")
    subprocess.run([NATIVE, SAMPLE, "-o", plain], check=True, capture_output=True)
    code, _, err = lenticular("--render", win(SAMPLE), "-o", win(os.path.join(tmp, "plain-win.png")))
    assert code == 0, err
    assert pixels(plain) == pixels(os.path.join(tmp, "plain-win.png")), "the defaults differ between the builds"
    assert pixels(plain) != pixels(os.path.join(out_dir, "stereo_pair_lenti.png")), "the options changed nothing"


def check_unwritable(tmp):
    missing = os.path.join(tmp, "missing")
    code, _, err = lenticular("--render", win(SAMPLE), "-o", win(os.path.join(missing, "out.png")))
    assert code == 1, f"exit code {code}"
    assert err.strip().endswith(f"cannot write {win(missing)}\\out.png: the folder does not exist"), err
    assert not os.path.exists(missing)
    locked = os.path.join(tmp, "locked")
    with read_only_folder(locked) as ready:
        if not ready:
            print("skipped: no read-only folder can be made here")
            return
        code, _, err = lenticular("--render", win(SAMPLE), "-o", win(os.path.join(locked, "out.png")))
        assert code == 1, f"exit code {code}"
        assert f"cannot write {win(locked)}\\out.png: " in err, err
        assert os.listdir(locked) == [], os.listdir(locked)


def check_every_thread_count(tmp):
    """The Windows build's frames are the same whatever number of threads
    shares them, for every renderer, at a size whose bands no count divides."""
    size = ["--width", "799", "--height", "482", "--pitch", "5"]
    for options in ([], ["--beta"], ["--no-aa", "--normal", "--bgr"], ["--slant", "-0.37", "--phase", "7.25"]):
        rendered = {}
        for threads in ("1", "2", "3", None):
            name = os.path.join(tmp, f"threads-{threads}.png")
            count = ["--threads", threads] if threads else []
            code, _, err = lenticular("--render", win(SAMPLE), "-o", win(name), *size, *options, *count)
            assert code == 0, err
            rendered[threads] = pixels(name)
        for threads in ("2", "3", None):
            assert rendered[threads] == rendered["1"], f"{options}: --threads {threads or '(default)'} differs"
    code, _, err = lenticular("--render", win(SAMPLE), "-o", win(os.path.join(tmp, "x.png")), "--threads", "0")
    assert code == 2 and "--threads: expected a whole number from 1 to 16, got '0'" in err, (code, err)


def png_rows(path):
    """Walks a PNG file chunk by chunk with zlib and struct alone: checks the
    signature, the order of the chunks and every CRC, and gives the size, the
    chunk types and the 8-bit RGB rows (unfiltered)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    at, types, stream = 8, [], b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert zlib.crc32(kind + body) == crc, f"bad CRC in {kind} at {at}"
        types.append(kind.decode())
        if kind == b"IHDR":
            width, height, depth, colour, method, filtering, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, method, filtering, interlace) == (8, 2, 0, 0, 0), body
        if kind == b"IDAT":
            stream += body
        at += 12 + length
    assert types[0] == "IHDR" and types[-1] == "IEND", types
    idat = [i for i, t in enumerate(types) if t == "IDAT"]
    assert idat and idat == list(range(idat[0], idat[-1] + 1)), f"IDAT chunks apart: {types}"
    # decompress checks the zlib stream's Adler-32 and that it ends.
    raw = zlib.decompress(stream)
    stride = 3 * width + 1
    assert len(raw) == stride * height, (len(raw), stride * height)

    def unfilter(y, row, above):
        kind, out = row[0], bytearray(row[1:])
        for i in range(len(out)):
            a = out[i - 3] if i >= 3 else 0
            b = above[i]
            c = above[i - 3] if i >= 3 else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            predicted = (0, a, b, (a + b) // 2, a if pa <= pb and pa <= pc else b if pb <= pc else c)[kind]
            out[i] = (out[i] + predicted) & 255
        return bytes(out)

    rows, above = [], bytes(3 * width)
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        assert row[0] <= 4, f"row {y}: filter type {row[0]}"
        above = row[1:] if row[0] == 0 else unfilter(y, row, above)
        rows.append(above)
    return width, height, types, b"".join(rows)


def check_png_file(tmp):
    """The .exe's own PNG, large enough that its zlib stream is deflated in
    strips on several threads and joined, read by an independent decoder:
    the chunks are whole and the pixels are the native command's."""
    native = os.path.join(tmp, "native.png")
    written = os.path.join(tmp, "win.png")
    size = ["--width", "1920", "--height", "1240", "--pitch", "13.7"]
    subprocess.run([NATIVE, SAMPLE, "-o", native, *size], check=True, capture_output=True)
    code, _, err = lenticular("--render", win(SAMPLE), "-o", win(written), *size)
    assert code == 0, err
    width, height, types, rows = png_rows(written)
    assert (width, height) == (1920, 1240), (width, height)
    assert set(types) == {"IHDR", "IDAT", "IEND"}, types
    assert rows == pixels(native), "the .exe's PNG differs from the native render"
    assert png_rows(native)[3] == rows


def check_batch(tmp):
    """A batch in several render processes: the broken source among good
    ones is named, the others are written byte for byte as one process
    writes them, the lines come in the sources' order, the exit code is 1."""
    sources = os.path.join(tmp, "sources")
    os.mkdir(sources)
    names = []
    for i in range(6):
        name = os.path.join(sources, f"pair{i}.png")
        if i == 2:
            with open(name, "w") as f:
                f.write("no picture here")
        else:
            shutil.copy(SAMPLE, name)
        names.append(name)
    results = {}
    for jobs in ("1", "3"):
        out_dir = os.path.join(tmp, f"out{jobs}")
        os.mkdir(out_dir)
        code, out, err = lenticular("--render", *[win(n) for n in names], "-o", win(out_dir), "-j", jobs,
                                    "--width", "700", "--height", "300")
        assert code == 1, f"-j {jobs}: exit code {code}: {err}"
        assert err.strip() == f"lenticular: {win(names[2])}: not a picture", err
        lines = [line for line in out.splitlines() if line]
        expected = [f"{win(n)} -> {win(out_dir)}\\pair{i}_lenti.png (700x300)" for i, n in enumerate(names) if i != 2]
        assert lines == expected, (jobs, lines)
        files = sorted(os.listdir(out_dir))
        assert files == [f"pair{i}_lenti.png" for i in range(6) if i != 2], files
        results[jobs] = {}
        for name in files:
            with open(os.path.join(out_dir, name), "rb") as f:
                results[jobs][name] = f.read()
    assert results["1"] == results["3"], "-j 3 wrote other files than -j 1"


def png_dpi(path):
    """The x resolution a PNG's pHYs chunk gives, in dots per inch, or 0."""
    with open(path, "rb") as f:
        data = f.read()
    at = 8
    while at + 12 <= len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        if data[at + 4:at + 8] == b"pHYs" and data[at + 16] == 1:
            return int.from_bytes(data[at + 8:at + 12], "big") * 0.0254
        at += 12 + length
    return 0


def check_any_slant_and_prints(tmp):
    """The any-slant renderer, a print and the pitch test chart: the same
    pictures from both builds, and the print's resolution in its file."""
    runs = {
        "slant.png": ["--slant", "-0.37", "--phase", "7.25", "--pitch", "9.3", "--view-num", "3", "--width", "500"],
        "print.png": ["--dpi", "720", "--lpi", "60", "--print-size", "1x0.5in", "--slant", "0.25"],
        "chart.png": ["--pitch-test", "11.9", "12.1", "0.05", "--dpi", "720", "--print-size", "2x1in"],
        "calibration.png": ["--calibrate", "--view-num", "4", "--slant", "1", "--width", "400", "--height", "300"],
    }
    for name, options in runs.items():
        sources = [] if name in ("chart.png", "calibration.png") else [SAMPLE]
        native = os.path.join(tmp, "native-" + name)
        done = subprocess.run([NATIVE, *sources, "-o", native, *options], capture_output=True, text=True)
        assert done.returncode == 0, (name, done.stderr)
        windows = os.path.join(tmp, "win-" + name)
        code, _, err = lenticular("--render", *[win(source) for source in sources], "-o", win(windows), *options)
        assert code == 0, (name, err)
        assert pixels(native) == pixels(windows), f"{name}: the builds differ"
        if "--dpi" in options:
            for path in (native, windows):
                assert abs(png_dpi(path) - 720) < 0.05, (path, png_dpi(path))
    # A bad value is refused, naming the option and its range, and nothing is written.
    refused = os.path.join(tmp, "refused.png")
    code, _, err = lenticular("--render", win(SAMPLE), "-o", win(refused), "--slant", "inf")
    assert code == 2 and err.strip() == "lenticular: --slant: expected a number from -100 to 100, got 'inf'", (code, err)
    assert not os.path.exists(refused)


class WindowlessRender(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.path.exists(NATIVE), f"build the native command first: {NATIVE}")

    def test_refusals(self):
        check_refusals()

    def test_folder_of_sources(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-render-", ignore_cleanup_errors=True) as tmp:
            check_folder_of_sources(tmp)

    def test_every_thread_count(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-render-", ignore_cleanup_errors=True) as tmp:
            check_every_thread_count(tmp)

    def test_png_file(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-render-", ignore_cleanup_errors=True) as tmp:
            check_png_file(tmp)

    def test_batch(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-render-", ignore_cleanup_errors=True) as tmp:
            check_batch(tmp)

    def test_any_slant_and_prints(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-render-", ignore_cleanup_errors=True) as tmp:
            check_any_slant_and_prints(tmp)

    def test_unwritable(self):
        with tempfile.TemporaryDirectory(prefix="qor-e2e-render-", ignore_cleanup_errors=True) as tmp:
            check_unwritable(tmp)


if __name__ == "__main__":
    unittest.main()
