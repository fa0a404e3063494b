// Text windows with real windows and back buffers: opening, output,
// scrolling, colours, closing, resizing and the window's menu.
#include <cwchar>

#include "text/tests/text_fixture.h"

namespace {

using TextWindows = TextTest;

TEST_F(TextWindows, OpeningWithDefaultsGivesATitled400By300Window) {
  // Both start at -1, a value neither check accepts, so a setup that never ran cannot pass.
  int first = -1, again = -1;
  setup = [&] {
    first = QOR_OpenTextWindow(3, -1, -1, -1, -1);
    // Opening window 4 in between makes it the current one, so the later check on
    // CurrentTextWindow shows that the repeated open of 3 moved it back.
    QOR_OpenTextWindow(4, 10, 10, 200, 100);
    again = QOR_OpenTextWindow(3, -1, -1, -1, -1);
  };
  StartFramework();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(again, 1) << "already open";
  EXPECT_EQ(CurrentTextWindow.load(), 3) << "reopening makes it current";
  HWND w = UsedTextWindow(3);
  ASSERT_TRUE(w);
  wchar_t title[32] = {};
  GetWindowTextW(w, title, 32);
  EXPECT_STREQ(title, L"TextWindow 3");
  // The default size applies to the client area, which the back buffer matches, and not to the
  // outer frame.
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
  EXPECT_EQ(TextSlots[3].width, 400);
  EXPECT_EQ(TextSlots[3].height, 300);
  wchar_t className[16] = {};
  GetClassNameW(w, className, 16);
  EXPECT_STREQ(className, L"qor_twi");
  EXPECT_EQ(GetWindow(w, GW_OWNER), MainWindow);
  EXPECT_EQ(FindTextSlot(w), 3);
  EXPECT_EQ(FindTextSlot(MainWindow), -1);
}

TEST_F(TextWindows, PrintingWithNoTextWindowDoesNothing) {
  setup = [] {
    QOR_Printf("nowhere %d\n", 1);
    QOR_ClearTextWindow();
    QOR_PushColor(1, 2);
    // QOR_Input must leave the caller's buffer as it was when no text window is current; the
    // filled-in text would show even a mere terminator written at its start.
    char line[256] = "untouched";
    QOR_Input(line);
    EXPECT_STREQ(line, "untouched");
  };
  StartFramework();
  EXPECT_EQ(TextSlots[0].cursorY, 0);
  EXPECT_FALSE(UsedTextWindow(0));
}

TEST_F(TextWindows, ScrollingMovesTheTextUpExactlyOneLineAndClearsInBlack) {
  std::vector<uint32_t> before, after, again;
  int lineHeight = 0, cursorBefore = 0, cursorAfter = 0, cursorAgain = 0;
  setup = [&] {
    QOR_OpenTextWindow(0, 0, 0, 400, 300);
    const TextSlot& s = TextSlots[0];
    lineHeight = s.lineHeight;
    QOR_PushColor(0xFFFF00, 0x0000FF);  // yellow on blue behind each character
    // The loop stops on the last line that still fits whole. With a line height of 16 it stops at
    // cursorY 272: one more line feed would put the cursor line at 288, ending at 304, past the
    // height of 300.
    int row = 0;
    while (s.cursorY + 2 * s.lineHeight < s.height) QOR_Printf("row %d ####\n", row++);
    // No line feed here, so the bottom line holds text and nothing has scrolled yet when the first
    // picture is taken.
    QOR_Printf("last");
    before = BackBufferPixels(0);
    cursorBefore = s.cursorY;
    // The feed moves the cursor down a line and the scroll brings it back up, which is why cursorY
    // ends where it was.
    QOR_Printf("\n");
    after = BackBufferPixels(0);
    cursorAfter = s.cursorY;
    // A second feed from an empty bottom line must again scroll by one line, not by a growing
    // amount.
    QOR_Printf("\n");
    again = BackBufferPixels(0);
    cursorAgain = s.cursorY;
  };
  StartFramework();
  ASSERT_GT(lineHeight, 0);
  EXPECT_EQ(cursorAfter, cursorBefore) << "the cursor line stays at the bottom";
  EXPECT_EQ(cursorAgain, cursorBefore);
  const int w = 400;
  int blue = 0;
  for (uint32_t v : before) blue += v == 0x0000FF;
  ASSERT_GT(blue, 0) << "the back colour shows behind characters";
  // Each row must equal the one a line height further down before the scroll. With cursor 272 and
  // line height 16, y runs from 0 to 271 and reads old rows 16 to 287, the end of the old cursor
  // line.
  for (int y = 0; y + lineHeight < cursorBefore + lineHeight; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(after[y * w + x], before[(y + lineHeight) * w + x]) << "at " << x << "," << y;
  // This runs to the bottom edge, so it also covers the strip below the last whole line. Black is
  // expected although the back colour in force is blue.
  for (int y = cursorAfter; y < 300; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(after[y * w + x], 0u) << "cleared in black at " << x << "," << y;
  for (int y = 0; y < cursorAgain; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(again[y * w + x], after[(y + lineHeight) * w + x]) << "one line per line feed";
}

TEST_F(TextWindows, LongOutputIsCutTo4095CharactersAndMainThreadOutputLandsInTheWindow) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
  StartFramework();
  const TextSlot& s = TextSlots[0];
  const std::string text(6000, 'a');
  OnMainThread([&] { QOR_Printf("%s", text.c_str()); });  // as the main window's dialogues do
  const int perLine = s.width / s.charWidth;
  // A full last line leaves the cursor at its right end, because LayOutText breaks only when the
  // next character does not fit; a remainder of 0 therefore means perLine cells. With 8-pixel
  // cells there are 50 per line, 4095 % 50 is 45 and cursorX is 360.
  const int last = 4095 % perLine == 0 ? perLine : 4095 % perLine;
  EXPECT_EQ(s.cursorX, last * s.charWidth) << "4095 characters laid out";
  std::vector<uint32_t> pixels;
  OnWorker([&] { pixels = BackBufferPixels(0); });
  int lit = 0;
  // Only pixels in the slot's default text colour, 0xFFFFFF, are counted.
  for (uint32_t v : pixels) lit += v == 0xFFFFFF;
  EXPECT_GT(lit, 0);
}

TEST_F(TextWindows, ClosingTheCurrentWindowMakesTheLowestOpenOneCurrent) {
  std::vector<int> seen;
  setup = [&] {
    // Opened out of order, so that the lowest open window is not the one opened first.
    QOR_OpenTextWindow(5, -1, -1, 100, 80);
    QOR_OpenTextWindow(2, -1, -1, 100, 80);
    QOR_OpenTextWindow(7, -1, -1, 100, 80);
    seen.push_back(CurrentTextWindow);
    seen.push_back(QOR_CloseTextWindow(7));
    seen.push_back(CurrentTextWindow);
    seen.push_back(QOR_SelectTextWindow(5));
    seen.push_back(QOR_CloseTextWindow(2));  // not current: the current stays
    seen.push_back(CurrentTextWindow);
    seen.push_back(QOR_CloseTextWindow(5));
    seen.push_back(CurrentTextWindow);  // none open: keeps the closed index
    seen.push_back(QOR_CloseTextWindow(5));
    // One past the last slot, since TextSlotCount is 256.
    seen.push_back(QOR_CloseTextWindow(256));
    seen.push_back(QOR_SelectTextWindow(5));
    seen.push_back(QOR_SelectTextWindow(-1));
  };
  StartFramework();
  // In call order: 7 is current, closing it gives 0 and 2 takes over; selecting 5 and closing 2
  // give 0 and 5 stays; closing 5 gives 0 and the index remains 5. The four 1s are the refusals: a
  // slot already closed, index 256, selecting a closed slot, and index -1.
  EXPECT_EQ(seen, (std::vector<int>{7, 0, 2, 0, 0, 5, 0, 5, 1, 1, 1, 1}));
}

TEST_F(TextWindows, PoppingMoreThanPushedReturnsTheOldestPairWhiteOnBlack) {
  struct Pair {
    int text, back;
    COLORREF dcText, dcBack;
  };
  std::vector<Pair> seen;
  auto record = [&] {
    const TextSlot& s = TextSlots[0];
    // The colours live both in the slot and in its buffer DC, which does the drawing, so both are
    // recorded and must agree.
    seen.push_back({s.textColour, s.backColour, GetTextColor(s.bufferDC), GetBkColor(s.bufferDC)});
  };
  setup = [&] {
    QOR_OpenTextWindow(0, -1, -1, -1, -1);
    // Nine pops are one more than the eight saved pairs a slot holds, and nothing has been pushed
    // yet.
    for (int i = 0; i < 9; ++i) QOR_PopColor();
    record();
    QOR_PushColor(0xFF0000, 0x00FF00);
    QOR_PushColor(0x0000FF, 0x123456);
    record();
    QOR_PopColor();
    record();
    QOR_PopColor();
    // The first of these two pops already restores white on black; this one goes beyond the pushes
    // and must change nothing.
    QOR_PopColor();
    record();
  };
  StartFramework();
  // Asserted before the loop, which indexes four entries.
  ASSERT_EQ(seen.size(), 4u);
  const int expected[][2] = {{0xFFFFFF, 0}, {0x0000FF, 0x123456}, {0xFF0000, 0x00FF00}, {0xFFFFFF, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].text, expected[i][0]) << i;
    EXPECT_EQ(seen[i].back, expected[i][1]) << i;
    // The DC holds colours with red in the low byte, so 0x123456 is expected there as 0x563412.
    EXPECT_EQ(seen[i].dcText, ToColorRef(expected[i][0])) << i;
    EXPECT_EQ(seen[i].dcBack, ToColorRef(expected[i][1])) << i;
  }
}

TEST_F(TextWindows, ResizingClearsTheWindowAndPrintingStartsAtTheTopLeft) {
  setup = [] {
    QOR_OpenTextWindow(0, 50, 50, 400, 300);
    QOR_Printf("some text\nmore\nand more");
  };
  StartFramework();
  HWND w = UsedTextWindow(0);
  // SetWindowPos takes the outer size. The frame keeps its thickness, so adding 60 and 40 to the
  // outer size grows the client area from 400 by 300 to 460 by 340.
  RECT outer;
  GetWindowRect(w, &outer);
  // A resize as the frame drag makes it: the window changes size on its own thread.
  OnWorker([&] { SetWindowPos(w, nullptr, 0, 0, outer.right - outer.left + 60, outer.bottom - outer.top + 40,
                              SWP_NOMOVE | SWP_NOZORDER); });
  const TextSlot& s = TextSlots[0];
  EXPECT_EQ(s.width, 460);
  EXPECT_EQ(s.height, 340);
  EXPECT_EQ(s.cursorX, 0);
  EXPECT_EQ(s.cursorY, 0);
  std::vector<uint32_t> cleared;
  OnWorker([&] { cleared = BackBufferPixels(0); });
  // Without this an empty read would pass the all-black check below.
  ASSERT_EQ(cleared.size(), 460u * 340u);
  for (uint32_t v : cleared) ASSERT_EQ(v, 0u);
  std::vector<uint32_t> printed;
  OnWorker([&] {
    QOR_Printf("X");
    printed = BackBufferPixels(0);
  });
  // After the clear every pixel is black, so any non-zero one was drawn by the X; it counts as lit
  // inside the first cell and as litElsewhere outside it.
  int lit = 0, litElsewhere = 0;
  for (int y = 0; y < 340; ++y)
    for (int x = 0; x < 460; ++x)
      if (printed[y * 460 + x]) (x < s.charWidth && y < s.lineHeight ? lit : litElsewhere)++;
  EXPECT_GT(lit, 0) << "the X is in the top-left cell";
  EXPECT_EQ(litElsewhere, 0);
  EXPECT_EQ(s.cursorX, s.charWidth);
}

// The popup menu that a right click opens, read while it is shown.
struct ShownMenu {
  bool shown = false;
  UINT selectState = 0;
  std::wstring copyLogText;
  int items = 0;
};

ShownMenu RightClickMenu(HWND window) {
  ShownMenu result;
  // Posted, so that this thread goes on to read the menu while it is up; a sent message would wait
  // for its handler to return.
  PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  if (HWND popup = WaitForPopupMenu(1500)) {
    HMENU menu = MenuOfPopup(popup);
    result.shown = menu != nullptr;
    if (menu) {
      result.items = GetMenuItemCount(menu);
      result.selectState = GetMenuState(menu, 0, MF_BYPOSITION);
      wchar_t text[64] = {};
      // Read by position, counted from 0, so this is the seventh entry.
      GetMenuStringW(menu, 6, text, 64, MF_BYPOSITION);
      result.copyLogText = text;
    }
    PostMessageW(window, WM_CANCELMODE, 0, 0);
    SendMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    // The popup must be gone before the next call, or that call could find this one and read the
    // wrong window's menu.
    WaitForPopupMenuGone(2000);
  }
  return result;
}

TEST_F(TextWindows, OnlyTheCurrentWindowsMenuTicksSelect) {
  setup = [] {
    QOR_OpenTextWindow(1, 0, 0, 300, 200);
    QOR_OpenTextWindow(2, 400, 0, 300, 200);
    // Window 2 was opened last and would be current, so the selection has to move the tick to
    // window 1.
    QOR_SelectTextWindow(1);
  };
  StartFramework();
  const ShownMenu current = RightClickMenu(UsedTextWindow(1));
  const ShownMenu other = RightClickMenu(UsedTextWindow(2));
  ASSERT_TRUE(current.shown);
  ASSERT_TRUE(other.shown);
  // GetMenuState returns all bits set for an item that does not exist, which would read as ticked;
  // the count shows that the entries are there.
  EXPECT_EQ(current.items, 11);
  EXPECT_TRUE(current.selectState & MF_CHECKED);
  EXPECT_FALSE(other.selectState & MF_CHECKED);
  wchar_t expected[64];
  // The instance number comes first and the window index, 2, follows, as in LogFileName: instance
  // 1 gives QORLIB12.LOG.
  swprintf(expected, 64, L"&Copy QORLIB%d2.LOG\tCtrl+C", InstanceNumber);
  EXPECT_EQ(other.copyLogText, expected);
}

TEST_F(TextWindows, AboutPrintsItsBannerAndLeavesTheColoursAsTheyWere) {
  setup = [] {
    QOR_OpenTextWindow(0, 0, 0, 400, 300);
    QOR_OpenTextWindow(1, 450, 0, 400, 300);
    // Window 1 is current here, so the pair goes onto its stack; selecting 0 afterwards makes the
    // menu's window differ from the current one.
    QOR_PushColor(0x112233, 0x445566);
    QOR_SelectTextWindow(0);
  };
  StartFramework();
  HWND w = UsedTextWindow(1);
  PostMessageW(w, WM_COMMAND, CommandAbout, 0);
  // Printed (the cursor moved on) and the colours popped again.
  ASSERT_TRUE(WaitFor([] { return TextSlots[1].cursorY > 0 && TextSlots[1].textColour == 0x112233; }, 3000))
      << "no banner, or its colours were kept";
  std::vector<uint32_t> pixels;
  OnWorker([&] { pixels = BackBufferPixels(1); });
  const TextSlot& s = TextSlots[1];
  EXPECT_EQ(s.textColour, 0x112233);
  EXPECT_EQ(s.backColour, 0x445566);
  EXPECT_EQ(GetTextColor(s.bufferDC), ToColorRef(0x112233));
  EXPECT_EQ(GetBkColor(s.bufferDC), ToColorRef(0x445566));
  // Entry 0 is the most recent save, the white that the push above replaced. A pair left behind by
  // the banner would have shifted it.
  EXPECT_EQ(s.savedText[0], 0xFFFFFF) << "the stack is as before";
  EXPECT_EQ(CurrentTextWindow.load(), 0);
  int grey = 0, green = 0;
  // Pixels are stored row by row, 400 to a row, so this scans just the window's top text line.
  for (int i = 0; i < 400 * s.lineHeight; ++i) {
    grey += pixels[i] == 0x404040;
    green += pixels[i] == 0x80FF80;
  }
  EXPECT_GT(grey, 0);
  EXPECT_GT(green, 0);
  EXPECT_EQ(TextSlots[0].cursorY, 0) << "printed into the window it was chosen in";
}

// The banner's output pumps messages: a close of the window that was current
// is handled meanwhile, and the current window must not return to it.
TEST_F(TextWindows, AboutLeavesTheCurrentWindowOnAnOpenOneWhenTheOldOneClosesMeanwhile) {
  setup = [] {
    QOR_OpenTextWindow(0, 0, 0, 400, 300);
    QOR_OpenTextWindow(1, 450, 0, 400, 300);
    QOR_OpenTextWindow(2, 900, 0, 400, 300);
    QOR_SelectTextWindow(0);
  };
  StartFramework();
  int current = -1;
  OnWorker([&] {
    // Posted from the worker, the message waits in that thread's queue until the output of
    // ShowAbout pumps it.
    PostMessageW(UsedTextWindow(0), WM_CLOSE, 0, 0);  // handled inside the banner's output
    ShowAbout(2);
    current = CurrentTextWindow;
  });
  EXPECT_FALSE(IsTextWindow(0));
  // The result is 2 and not 1, the lowest window left open: that rule applies only when the window
  // being closed is the current one.
  EXPECT_EQ(current, 2) << "stays on the window the banner went into";
}

}  // namespace
