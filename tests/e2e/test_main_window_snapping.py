"""A person Ctrl-drags the main window towards the screen's left edge: within
7 pixels it snaps to x = 0. Without Ctrl the same drag does not snap."""

import unittest

import qor_harness as harness


class MainWindowSnapping(unittest.TestCase):
    def test_main_window_snapping(self):
        with harness.Program() as app:
            main = app.main_window()
            # The composer's set-up opens its windows just after the main
            # window settles, and the newest one takes the focus: a person
            # starts dragging once they are there.
            for title in ("^TextWindow 0$", "^ButtonBox$", "^InputBox$"):
                app.window(title)
            x, y, w, h = harness.geometry(main)

            app.drag_caption(main, 5 - x, 0, ctrl=True)   # left edge 5 px from the screen's
            nx, ny, nw, nh = harness.geometry(main)
            assert nx == 0, f"Ctrl-drag to x=5 should snap to 0, window is at {nx}"
            assert (nw, nh) == (w, h), "snapping changed the size"

            app.drag_caption(main, 5, 0, ctrl=False)      # back to x = 5, no Ctrl
            nx, _, _, _ = harness.geometry(main)
            assert nx == 5, f"a drag without Ctrl must not snap, window is at {nx}"

            app.drag_caption(main, 3 - nx, 0, ctrl=True)  # 8 px? no: 3 px, snaps again
            nx, _, _, _ = harness.geometry(main)
            assert nx == 0, f"Ctrl-drag to x=3 should snap to 0, window is at {nx}"

            app.key(main, "x")
            assert app.wait_exit(10) == 0


if __name__ == "__main__":
    unittest.main()
