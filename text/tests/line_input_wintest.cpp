// Line input driven by real keyboard input: keys pressed with SendInput go
// through the platform's input queue to the focused text window. Keys go to
// whichever window has the focus on the display, so these suites are
// Isolated.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/tests/text_fixture.h"

namespace {

// Each test runs the real framework with a program that reads lines through QOR_Input, while the
// test's own thread injects keys and polls shared state until their effect shows. A step first
// waits for LineInputOwner and the window's focus, then presses keys, then waits for the echo's
// cursor before the next key or check. Keys sent before the focus has arrived would go to another
// window. What the program read comes back through plain strings, guarded by atomic counters that
// are raised after the strings are written.
class LineInputIsolated : public TextTest {
 protected:
  void SetUp() override {
    // Checked before the base SetUp, so a skipped test never sets up the framework fixture.
    if (!RunsIsolated()) GTEST_SKIP() << NotIsolated;
    TextTest::SetUp();
  }

  // Waits until the text window has the keyboard focus, so that keys reach it.
  void FocusOn(HWND window) {
    // A failed ASSERT here leaves only this helper; the calling test carries on to its next step.
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window; }, 3000)) << "never focused";
  }
  void WaitForInput(int index) {
    // LineInputOwner holds the slot's index plus one, and 0 when no input waits, so window 1 is
    // awaited as 2.
    ASSERT_TRUE(WaitFor([&] { return LineInputOwner.load() == index + 1; }, 5000)) << "no line input";
    FocusOn(UsedTextWindow(index));
  }
  // Waits until the echo's cursor stands at x (the keys have been entered).
  void WaitForCursorAt(int index, int x, int y) {
    const TextSlot& s = TextSlots[index];
    // x and y are pixels in the window, so callers pass multiples of charWidth and lineHeight.
    ASSERT_TRUE(WaitFor([&] { return s.cursorX == x && s.cursorY == y; }, 3000))
        << "cursor at " << s.cursorX << "," << s.cursorY << ", expected " << x << "," << y;
  }
  static std::wstring RestLabel() { return std::to_wstring(ColorDepth) + L"-bit color"; }

  // A user program that reads one line into `line`, then sets `done`.
  std::atomic<int> done{0};
  // Starts as a text no test types, so an empty line from QOR_Input can be told from no return at
  // all.
  std::string line = "not returned";
  // Call it before CommandStart. `line` is written before `done` is set, so a test that has seen
  // done == 1 can read `line` without a lock.
  void ReadOneLine() {
    Program.main = [this] {
      char text[256];
      QOR_Input(text);
      line = text;
      done = 1;
    };
  }
};

TEST_F(LineInputIsolated, ATypedLineIsReturnedAndUpRetypesItInTheNextInput) {
  std::string first, second;
  std::atomic<int> inputs{0};
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
  Program.main = [&] {
    char text[256];
    QOR_Printf("> ");
    QOR_Input(text);
    first = text;
    ++inputs;
    QOR_Input(text);
    second = text;
    ++inputs;
  };
  StartFramework();
  Command(CommandStart);
  WaitForInput(0);
  const TextSlot& s = TextSlots[0];
  const int cw = s.charWidth;
  EXPECT_EQ(StatusLabelText(), L"Input text");
  TypeKeys("abc");
  // Two cells of prompt plus three typed letters put the cursor at cell 5.
  WaitForCursorAt(0, 5 * cw, 0);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return inputs.load() == 1; }));
  EXPECT_EQ(first, "abc");
  EXPECT_EQ(s.cursorX, 0) << "at the start of the next line";
  EXPECT_EQ(s.cursorY, s.lineHeight);
  EXPECT_STREQ(LastLine, L"abc");

  WaitForInput(0);
  TypeKeys("x");
  WaitForCursorAt(0, cw, s.lineHeight);
  PressKey(VK_UP);
  // Up appends the remembered "abc" to the typed "x": 1 + 3 = 4 cells.
  WaitForCursorAt(0, 4 * cw, s.lineHeight);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return inputs.load() == 2; }));
  EXPECT_EQ(second, "xabc") << "recalled behind what was typed";
  ASSERT_TRUE(WaitFor([&] { return StatusLabelText() == RestLabel(); }, 2000));
}

TEST_F(LineInputIsolated, BackspaceAtTheStartOfAWrappedRowReturnsToTheEndOfThePreviousOne) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 200, 120); };
  ReadOneLine();
  StartFramework();
  Command(CommandStart);
  WaitForInput(0);
  const TextSlot& s = TextSlots[0];
  const int cw = s.charWidth;
  // With a width of 200 and 8-pixel cells this would be 25.
  const int perRow = s.width / cw;  // the row breaks once no cell is left for the cursor
  PressKey(VK_TAB);                 // entered as a space
  // Starts at 1 because the tab already took the first cell; the last letter fills the row and
  // moves the cursor to the next one.
  for (int i = 1; i < perRow; ++i) PressKey('A');
  WaitForCursorAt(0, 0, s.lineHeight);
  PressKey(VK_BACK);
  WaitForCursorAt(0, (perRow - 1) * cw, 0);
  PressKey('Z');
  WaitForCursorAt(0, 0, s.lineHeight);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return done.load() == 1; }));
  // With 25 cells: one space, 23 letters left after the backspace, and the z, which fills the row
  // again.
  EXPECT_EQ(line, " " + std::string(perRow - 2, 'a') + "z");
}

TEST_F(LineInputIsolated, CtrlQClosesTheWindowAndTheWaitingInputReturnsAnEmptyLine) {
  setup = [] {
    QOR_OpenTextWindow(0, 0, 0, 300, 200);
    QOR_OpenTextWindow(1, 400, 0, 300, 200);
  };
  ReadOneLine();
  StartFramework();
  Command(CommandStart);
  // Window 1 was opened last and is the current one, so the input waits there.
  WaitForInput(1);
  TypeKeys("ab");
  WaitForCursorAt(1, 2 * TextSlots[1].charWidth, 0);
  // The menu stays shut while a line input waits.
  PostMessageW(UsedTextWindow(1), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  // A menu that stays shut gives no event to wait for, so it gets a fixed time to appear.
  Sleep(200);
  EXPECT_FALSE(ShownPopupMenu());
  PressKey('Q', true);
  ASSERT_TRUE(WaitFor([&] { return done.load() == 1; }, 3000));
  // The "ab" already echoed is dropped with the window.
  EXPECT_EQ(line, "");
  EXPECT_FALSE(UsedTextWindow(1));
  EXPECT_EQ(CurrentTextWindow.load(), 0);
  EXPECT_EQ(LineInputOwner.load(), 0);
  ASSERT_TRUE(WaitFor([&] { return StatusLabelText() == RestLabel(); }, 2000));
}

TEST_F(LineInputIsolated, ExitDuringALineInputEndsItAndTheProcessPromptly) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 300, 200); };
  ReadOneLine();
  StartFramework();
  Command(CommandStart);
  WaitForInput(0);
  TypeKeys("ab");
  WaitForCursorAt(0, 2 * TextSlots[0].charWidth, 0);
  const DWORD t0 = GetTickCount();
  Command(CommandExit);
  ASSERT_TRUE(WaitForFrameworkEnd(5000));
  // The limit stays below the 2 s after which a worker that has not ended is cut off.
  EXPECT_LT(GetTickCount() - t0, 1500u) << "the worker was waited for, not killed";
  EXPECT_EQ(exitCode.load(), 0);
  // Shows that QOR_Input returned and the program ran on to its end.
  EXPECT_EQ(done.load(), 1);
  EXPECT_EQ(line, "");
}

TEST_F(LineInputIsolated, OnTheMainThreadPasteAndRecallGoThroughTheTextWindow) {
  std::atomic<int> inputs{0};
  std::string lines[3];
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
  StartFramework();
  // Posted without waiting, because the work blocks in QOR_Input until the test has supplied the
  // lines. It uses this test's locals by reference, so it must finish before the test returns.
  OnMainThreadAsync([&] {
    char text[256];
    for (std::string& l : lines) {
      QOR_Input(text);
      l = text;
      ++inputs;
    }
  });
  WaitForInput(0);
  EXPECT_EQ(StatusLabelText(), L"Input text");
  const TextSlot& s = TextSlots[0];
  const int cw = s.charWidth;
  TypeKeys("ab");
  WaitForCursorAt(0, 2 * cw, 0);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return inputs.load() == 1; }));
  EXPECT_EQ(lines[0], "ab");

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const wchar_t pasted[] = L"first\r\nsecond";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
  memcpy(GlobalLock(block), pasted, sizeof pasted);
  GlobalUnlock(block);
  // From here the system owns the block, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();

  WaitForInput(0);
  PressKey('V', true);
  WaitForCursorAt(0, 5 * cw, s.lineHeight);
  PressKey(VK_UP);
  // The pasted "first" takes 5 cells and the recalled "ab" 2 more.
  WaitForCursorAt(0, 7 * cw, s.lineHeight);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return inputs.load() == 2; }));
  EXPECT_EQ(lines[1], "firstab") << "only the first line is pasted, without its end";
  // -1 means the ring is empty: nothing of "second" is left to leak into the next input.
  EXPECT_EQ(KeyRing.ReadIndex(), -1);

  WaitForInput(0);
  Command(CommandExit);  // handled inside the line input's own pump
  ASSERT_TRUE(WaitForFrameworkEnd(5000));
  EXPECT_EQ(inputs.load(), 3);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(exitCode.load(), 0);
}

TEST_F(LineInputIsolated, SAndCStartAndStopTheProgramUnlessALineInputTakesThem) {
  std::atomic<int> runs{0};
  std::atomic<int> stopSeen{-1};
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 300, 200); };
  Program.main = [&] {
    // The first run idles until a stop is requested; the second reads a line, so the same keys
    // meet both situations.
    if (++runs == 1) {
      while (!QOR_Wait()) {
      }
      return;
    }
    char text[256];
    QOR_Input(text);
    // Sampled inside the run, right after the input; the initial -1 would show that this point was
    // never reached.
    stopSeen = QOR_StopRequested();
    line = text;
  };
  StartFramework();
  HWND w = UsedTextWindow(0);
  // No line input is waiting yet to bring the window to the front, so the test does it.
  OnWorker([&] { SetForegroundWindow(w); });
  FocusOn(w);
  PressKey('S');
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }, 3000)) << "S did not start";
  PressKey('C');
  ASSERT_TRUE(WaitFor([] { return Program.runsFinished.load() == 1; }, 3000)) << "C did not stop";

  // A Start during a run does nothing, so the second S must wait until the first run is over.
  ASSERT_TRUE(WaitFor([] { return !RunInProgress(); }));
  PressKey('S');
  WaitForInput(0);
  TypeKeys("sc");
  WaitForCursorAt(0, 2 * TextSlots[0].charWidth, 0);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([] { return Program.runsFinished.load() == 2; }, 3000));
  EXPECT_EQ(line, "sc");
  EXPECT_EQ(stopSeen.load(), 0) << "C was typed, not sent to the main window";
  // The typed "s" started no third run.
  EXPECT_EQ(Program.runsStarted.load(), 2);
}

// Keys typed on the X display by xdotool, as a person types them.
TEST_F(LineInputIsolated, KeysTypedOnTheDisplayReachTheLineAndUpRecallsIt) {
  std::atomic<int> inputs{0};
  std::string lines[2];
  setup = [] { QOR_OpenTextWindow(0, 100, 100, 400, 300); };
  Program.main = [&] {
    char text[256];
    for (std::string& l : lines) {
      QOR_Input(text);
      l = text;
      ++inputs;
    }
  };
  StartFramework();
  Command(CommandStart);
  WaitForInput(0);
  // The text window took the focus when the line input began; as a person
  // would, click its caption first, so that the display's focus is surely on it.
  ASSERT_TRUE(AskTheRunner("activate ^TextWindow 0$"));
  ASSERT_TRUE(AskTheRunner("xdotool type --delay 60 xdo"));
  ASSERT_TRUE(AskTheRunner("xdotool key --delay 60 Return"));
  ASSERT_TRUE(WaitFor([&] { return inputs.load() == 1; }, 15000)) << "typed: " << lines[0];
  // Up fills the empty second input with "xdo" and Return enters it, so both lines must be equal.
  ASSERT_TRUE(AskTheRunner("xdotool key --delay 60 Up Return"));
  ASSERT_TRUE(WaitFor([&] { return inputs.load() == 2; }, 15000)) << "recalled: " << lines[1];
  EXPECT_EQ(lines[0], "xdo");
  EXPECT_EQ(lines[1], "xdo");
}

}  // namespace
