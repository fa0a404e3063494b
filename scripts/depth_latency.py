"""Key-to-pixel time of one depth step, measured from outside as
latency.py measures a press: lenticular.exe starts with a picture and its
depth map at one output size, Start is chosen, and the depth keys (D
stronger, A weaker) are pressed in the output window at random moments of
the control loop, each sent through XTest and timed until a few rows of the
output window differ from before.

    depth_latency.py EXE PICTURE DEPTH WIDTH HEIGHT VIEWS PRESSES

prints: depth step WxH, N views: median M ms, max X ms (n presses)
"""

import os
import random
import statistics
import sys
import time

import latency
import qor_harness as harness

FRAME, CAPTION = harness.FRAME, harness.CAPTION


def main():
    exe, picture, depth = (os.path.abspath(a) for a in sys.argv[1:4])
    width, height, views, presses = (int(a) for a in sys.argv[4:8])
    random.seed(width + views)
    args = [harness.to_windows_path(picture), "--depth", harness.to_windows_path(depth), "--width", str(width),
            "--height", str(height), "--depth-views", str(views), "--view-num", str(views)]
    with harness.Program(*args, exe=exe) as app:
        output = latency.start(app)
        ox, oy, ow, oh = harness.geometry(output)
        cw, ch = min(width, ow - 2 * FRAME), min(height, oh - 2 * FRAME - CAPTION)
        cx, cy = ox + FRAME, oy + FRAME + CAPTION
        area = (cx, [cy + ch // 3, cy + ch // 2, cy + 2 * ch // 3], cw)
        screen = latency.Screen()
        harness.wait_until(lambda: all(any(row) for row in screen.rows(*area)), timeout=30, what="the first render")
        harness.click(cx + cw // 2, cy + ch // 2)  # the keys go to the output window
        latency.settle(screen, area, quiet=1.0)
        times = []
        for n in range(presses):
            before = latency.settle(screen, area)
            time.sleep(random.uniform(0.0, 1.1))
            since = screen.key("d" if n % 2 == 0 else "a")
            ms = latency.wait_change(screen, area, before, since)
            if ms is not None:
                times.append(ms)
        screen.d.close()
    print(f"depth step {width}x{height}, {views} views: median {statistics.median(times):.0f} ms, "
          f"max {max(times):.0f} ms ({len(times)} of {presses} presses)")
    return 0 if len(times) == presses else 1


if __name__ == "__main__":
    sys.exit(main())
