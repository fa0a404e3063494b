"""The main window's Image Window dialogue takes the keys a person types,
also after earlier line inputs have ended: after two renames of a button
(double-click on the button box), after an Image Window dialogue that was
answered, and when it opens text window 0 anew (closed before). The
dialogue is chosen from the main window's popup with the keys, each answer
is typed once its prompt has shown for 1.5 s, and the image window of the
typed size opens.

The keys are typed at whatever window the program brought forward: the
helpers' activate() would give a window the X focus as a window manager
would, and so hide a text window that Win32 made active while the X focus,
and with it every key, stayed on the main window."""

import time
import unittest

import qor_harness as harness

PROMPT_SHOWN = 1.5  # seconds a person waits after a prompt appears
TEXT_CLIENT = (198, 198)  # the composer's text window 0
# Items of the popup by the Down presses that reach them: Paste, Start,
# Stop, Exit, Image Window, Text Window, Input Box, Button Box.
IMAGE_WINDOW, TEXT_WINDOW, INPUT_BOX, BUTTON_BOX = 5, 6, 7, 8


def keys_went_to():
    return f"the keys went to {harness.window_name(harness.focused_window())!r}"


def answer(text):
    """Types an answer and Return at the display's focus, as a person at the
    keyboard does once the prompt has shown for a while."""
    time.sleep(PROMPT_SHOWN)
    harness.xdo("type", "--delay", 60, text)
    harness.xdo("key", "Return")


def rename_button(app, box, name):
    """Double-clicks the gap between the first two buttons (the box takes
    the double click, not a button; it renames the button to the gap's
    right) and types the new name; returns once that button shows it."""
    x, y, _, _ = harness.geometry(box)
    button = (x + 112, y + 28, 95, 22)
    before = harness.screen_bytes(app, button)
    harness.activate(box)
    harness.move_pointer(x + 107, y + 40)
    harness.xdo("click", "--repeat", 2, "--delay", 80, 1)
    answer(name)
    try:
        harness.wait_for_change(app, button, before, f"the button renamed to {name!r}")
    except TimeoutError:
        raise AssertionError(f"the rename to {name!r} never took its keys: {keys_went_to()}") from None


# Where a person clicks each item: the centre's height in the popup, as Wine
# draws it (16-pixel items, 10- and 9-pixel separators, a 2-pixel frame).
ITEM_CENTRE = {IMAGE_WINDOW: 93, TEXT_WINDOW: 109, INPUT_BOX: 125, BUTTON_BOX: 141}


def choose(app, item, click_caption=True, by_keys=True):
    """Chooses an item of the main window's popup: after a click on the
    caption, with the keys; else as a person who right-clicks the window at
    once does, with the keys or with a click on the item."""
    main = app.main_window()
    x, y, w, h = harness.geometry(main)
    # The main window stands partly below the screen's lower edge.
    screen_height = int(harness.xdo("getdisplaygeometry").split()[1])
    at = x + w // 2, min(y + h, screen_height) - 4
    if click_caption:
        harness.open_popup(main, *at)
        harness.xdo("key", "--delay", 80, *["Down"] * item, "Return")
        return
    base = harness.visible_windows()
    harness.click(*at, button=3)
    popup = harness.wait_until(lambda: list(harness.visible_windows() - base), what="a popup menu")[0]
    if by_keys:
        # The right-click made the main window active: its popup takes the keys
        # once its menu loop runs, which nothing on the display shows.
        time.sleep(0.2)
        harness.xdo("key", "--delay", 80, *["Down"] * item, "Return")
        try:
            harness.wait_until(lambda: popup not in harness.visible_windows(), timeout=5, what="the popup to close")
        except TimeoutError:
            raise AssertionError(f"the popup never took its keys: {keys_went_to()}") from None
        return
    px, py, pw, _ = harness.geometry(popup)
    harness.move_pointer(px + pw // 2, py + ITEM_CENTRE[item])
    time.sleep(0.2)  # as a person's hand rests on the item before the click
    harness.xdo("click", 1)


def choose_image_window(app):
    choose(app, IMAGE_WINDOW)


def frame_of(text):
    """The size a window's frame and caption add to its client area, as a
    text window of the composer's shows it (image windows have the same)."""
    _, _, w, h = harness.geometry(text)
    return w - TEXT_CLIENT[0], h - TEXT_CLIENT[1]


def answer_the_prompts(app, frame, width, height, bits, slot):
    """Answers the three prompts and checks the image window that opens."""
    for value in (width, height, bits):
        answer(str(value))
    try:
        # An 8-bit image says so in its caption.
        window = app.window(rf"^{slot:03d}\(100%\)" + (r"\[8bit\]$" if bits == 8 else "$"), timeout=10)
    except TimeoutError:
        raise AssertionError(f"no image window {slot:03d} after {width}, {height}, {bits}: "
                             f"{keys_went_to()}") from None
    _, _, iw, ih = harness.geometry(window)
    assert (iw - frame[0], ih - frame[1]) == (width, height), \
        f"image window {slot:03d} is {iw - frame[0]} x {ih - frame[1]}, typed {width} x {height}"


def image_window_dialogue(app, text, width, height, bits, slot):
    before = harness.screen_bytes(app, harness.geometry(text))
    choose_image_window(app)
    harness.wait_for_change(app, harness.geometry(text), before, "the Width prompt")
    answer_the_prompts(app, frame_of(text), width, height, bits, slot)


def renames_then_a_dialogue(app, text, box):
    rename_button(app, box, "aa")
    rename_button(app, box, "bb")
    image_window_dialogue(app, text, 321, 203, 32, 0)


def two_dialogues_in_a_row(app, text, box):
    image_window_dialogue(app, text, 321, 203, 32, 0)
    image_window_dialogue(app, text, 333, 211, 8, 1)


def a_dialogue_that_opens_its_text_window(app, text, box):
    frame = frame_of(text)
    app.key(text, "ctrl+q")  # Destroy
    harness.wait_until(lambda: not app.titled(r"^TextWindow 0$"), what="text window 0 to close")
    choose_image_window(app)
    app.window(r"^TextWindow 0$")
    answer_the_prompts(app, frame, 321, 203, 32, 0)


def box_dialogue_after_a_text_window(item, box_title, answers):
    """Text Window, then at once a dialogue that reopens a box, both chosen
    with the keys after a right-click on the main window and no other click
    (the right-click must take the keys back from the new text window): the
    box comes back at its new size once every answer was taken."""
    def steps(app, text, box):
        choose(app, TEXT_WINDOW, click_caption=False)
        app.window(r"^TextWindow 1$")
        old = harness.geometry(app.window(box_title))
        choose(app, item, click_caption=False)
        for value in answers:
            answer(str(value))
        try:
            harness.wait_until(lambda: app.titled(box_title) and harness.geometry(app.titled(box_title)[0]) != old,
                           timeout=10, what=f"{box_title} reopened")
        except TimeoutError:
            raise AssertionError(f"the dialogue after Text Window never took its answers: {keys_went_to()}") \
                from None
    return steps


def image_window_after_a_text_window(app, text, box):
    choose(app, TEXT_WINDOW, click_caption=False)
    app.window(r"^TextWindow 1$")
    choose(app, IMAGE_WINDOW, click_caption=False)
    answer_the_prompts(app, frame_of(text), 321, 203, 32, 0)


class MainDialogueKeys(unittest.TestCase):
    def run_in_composer(self, steps):
        with harness.Program() as app:
            app.set_up_done()
            steps(app, app.window(r"^TextWindow 0$"), app.window(r"^ButtonBox$"))

    def test_renames_then_a_dialogue(self):
        self.run_in_composer(renames_then_a_dialogue)

    def test_two_dialogues_in_a_row(self):
        self.run_in_composer(two_dialogues_in_a_row)

    def test_each_dialogue_after_a_text_window(self):
        for name, steps in [("Button Box", box_dialogue_after_a_text_window(BUTTON_BOX, r"^ButtonBox$", (3, 2))),
                            ("Input Box", box_dialogue_after_a_text_window(INPUT_BOX, r"^InputBox$", (4,))),
                            ("Image Window", image_window_after_a_text_window)]:
            with self.subTest(name):
                self.run_in_composer(steps)

    def test_a_dialogue_that_opens_its_text_window(self):
        self.run_in_composer(a_dialogue_that_opens_its_text_window)


if __name__ == "__main__":
    unittest.main()
