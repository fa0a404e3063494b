"""The lens grid locked to the screen, for every renderer. The composer runs
locked (--lock-to-screen) on a source of four flat views of four colours.
For the stable renderer, then Beta (its button), then the any-slant
renderer (key K in the output window), the output window is dragged by
offsets odd ones among them, and partly off the screen's left and bottom
edges: after each move, every screen pixel that both the capture before and
the capture after cover shows the same, anti-aliased blends included, and
no pixel of the output is left black. L unlocks it, and the stripes then
travel with the window."""

import os
import tempfile
import unittest

import qor_harness as harness

W, H = 240, 120      # the output's size; H a multiple of 3: every row is rendered
COLOURS = ("#E02818", "#18C040", "#3050E0", "#F0E070")
SCREEN_W, SCREEN_H = 1920, 1080
SETTLE = 10          # seconds a render may take to show


def capture(app, output, work, name):
    """{(screen x, screen y): rgb} of the output's client area on the screen."""
    ox, oy = harness.client_origin(output, W, H)
    shot = app.screenshot(os.path.join(work, name + ".png"))
    data = harness.picture_pixels(shot)
    pixels = {}
    for y in range(max(0, oy), min(SCREEN_H, oy + H)):
        row = y * SCREEN_W
        for x in range(max(0, ox), min(SCREEN_W, ox + W)):
            i = 3 * (row + x)
            pixels[(x, y)] = data[i:i + 3]
    return (ox, oy), pixels


def compare(a, b):
    both = a.keys() & b.keys()
    return len(both), sum(1 for p in both if a[p] != b[p])


def black(pixels):
    return sum(1 for rgb in pixels.values() if 0 in rgb)


class ScreenLockedGrid(unittest.TestCase):
    def test_every_renderer_stands_still_on_the_screen(self):
        failures = []
        with tempfile.TemporaryDirectory(prefix="qor-e2e-lock-", ignore_cleanup_errors=True) as work:
            source = os.path.join(work, "four_views.png")
            views = []
            for colour in COLOURS:
                views += ["-size", "100x120", f"xc:{colour}"]
            harness.run(harness.CONVERT, *views, "+append", source)
            with harness.Program("--width", str(W), "--height", str(H), "--pitch", "13.7", "--pic-num", "4",
                             "--view-num", "4", "--lock-to-screen", harness.to_windows_path(source)) as app:
                app.main_window()
                harness.titled_window(app, r"^000 four_views\.png")
                c = harness.Composer(app, source)
                c.start()
                output = harness.titled_window(app, r"^Hello,there!\(100%\)$", timeout=30)
                app.activate(output)  # above the source window it opened over
                counter = [0]

                def shot(tag):
                    counter[0] += 1
                    return capture(app, output, work, f"{counter[0]:02d}-{tag}")

                def settled(tag, check):
                    """The first capture for which check(capture) holds, within SETTLE seconds; else the last."""
                    last = [None]

                    def ready():
                        last[0] = shot(tag)
                        return check(last[0])
                    try:
                        harness.wait_until(ready, timeout=SETTLE, interval=0.3, what=tag)
                    except Exception:
                        pass
                    return last[0]

                def drag(dx, dy):
                    # By the caption, away from where activation clicks it:
                    # two presses at one spot would be a double click.
                    x, y, _, _ = harness.geometry(output)
                    app.drag((x + 130, y + 8), (x + 130 + dx, y + 8 + dy))

                def until_moved(before, dx, dy):
                    want = (before[0][0] + dx, before[0][1] + dy)
                    harness.wait_until(lambda: harness.client_origin(output, W, H) == want, timeout=SETTLE,
                                   what=f"the window moved by {dx},{dy}")

                for renderer, choose in (("stable", None), ("Beta", lambda: c.button(15)),
                                         ("any slant", lambda: (app.activate(output), harness.xdo("key", "k")))):
                    if choose:
                        previous = shot(renderer + "-before")[1]
                        choose()
                        before = settled(renderer, lambda got: compare(previous, got[1])[1] > 0)
                    else:
                        before = settled(renderer, lambda got: black(got[1]) == 0)
                    if black(before[1]):
                        failures.append(f"{renderer}: {black(before[1])} pixels left black")
                    # Relative moves, each compared with the capture before it; None: a
                    # jump to a place (not compared) from which the next move leaves the
                    # screen partly.
                    moves = [(1, 0), (0, 1), (-1, -1), (13, 7), (-6, 11), (40, -25), (-17, 3),
                             None, (-100, 0),   # partly off the left edge
                             None, (0, 80)]     # partly off the bottom
                    jumps = [(60, 500), (400, SCREEN_H - H - 30)]
                    for move in moves:
                        if move is None:
                            to = jumps.pop(0)
                            dx, dy = to[0] - before[0][0], to[1] - before[0][1]
                        else:
                            dx, dy = move
                        drag(dx, dy)
                        try:
                            until_moved(before, dx, dy)
                        except Exception:
                            failures.append(f"{renderer}: the window did not move by ({dx},{dy}) from {before[0]}:"
                                            f" it is at {harness.client_origin(output, W, H)}")
                            before = shot(renderer)
                            continue
                        if move is None:
                            before = settled(f"{renderer}-at{before[0]}", lambda got: black(got[1]) == 0)
                            continue
                        after = settled(f"{renderer}-moved{dx}_{dy}",
                                        lambda got: compare(before[1], got[1])[1] == 0 and black(got[1]) == 0)
                        compared, differing = compare(before[1], after[1])
                        if compared < 1000 or differing or black(after[1]):
                            failures.append(f"{renderer}, moved by ({dx},{dy}) to {after[0]}: {differing} of {compared}"
                                            f" screen pixels changed, {black(after[1])} black")
                        before = after
                    # Back where the next renderer has the whole window on the screen.
                    drag(300 - before[0][0], 400 - before[0][1])
                    harness.wait_until(lambda: harness.client_origin(output, W, H)[0] > 100, timeout=SETTLE,
                                   what="the window back on the screen")

                # Unlocked, the stripes move with the window again.
                locked = shot("locked")
                app.activate(output)
                harness.xdo("key", "l")
                unlocked = settled("unlocked", lambda got: compare(locked[1], got[1])[1] > 0)
                drag(1, 0)
                until_moved(unlocked, 1, 0)
                moved = settled("unlocked-moved", lambda got: compare(unlocked[1], got[1])[1] > 0)
                if compare(unlocked[1], moved[1])[1] == 0:
                    failures.append("unlocked, the stripes stood still on the screen")
        harness.expect_no_failures(self, failures)


if __name__ == "__main__":
    unittest.main()
