// The button box with its real window and push buttons.
#include <string>
#include <vector>

#include "boxes/tests/box_test_support.h"

using namespace boxtest;

namespace {

// Starts the framework before each test and sends calls that touch the box through the worker
// thread, which owns its windows.
class ButtonBoxes : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    StartFramework();
  }
  static void Open(int x, int y, int nx, int ny) {
    OnWorker([=] { QOR_OpenButtonBox(x, y, nx, ny); });
  }
  // Reading a counter also resets it, so a second Get of the same button gives 0 until it is
  // pressed again. Poll once per expectation.
  static int Get(int index) { return FromWorker<int>([=] { return QOR_GetButton(index); }); }
};

// Walks the direct children of the box, so the size of the result is the number of buttons really
// created, whatever the grid fields say.
std::vector<HWND> Buttons(HWND box) {
  std::vector<HWND> found;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) found.push_back(c);
  return found;
}

TEST_F(ButtonBoxes, OpensAGridOf256ButtonsAndRefusesBiggerOrEmptyGrids) {
  Open(30, 40, 16, 16);
  HWND box = ButtonBox.window;
  ASSERT_TRUE(box);
  const std::vector<HWND> buttons = Buttons(box);
  ASSERT_EQ(buttons.size(), 256u);
  wchar_t cls[16];
  GetClassNameW(box, cls, 16);
  EXPECT_STREQ(cls, L"qor_bb");
  EXPECT_EQ(Text(box), L"ButtonBox");
  EXPECT_EQ(GetWindow(box, GW_OWNER), MainWindow);
  RECT outer;
  GetWindowRect(box, &outer);
  // The position given to the open call is the outer corner of the window, frame included, while
  // the sizes below are those of the client area.
  EXPECT_EQ(outer.left, 30);
  EXPECT_EQ(outer.top, 40);
  // Each 98 by 26 button takes 102 by 30 pixels with its 4-pixel gap, and one more margin of 4
  // closes the grid: 1636 wide and 484 high.
  EXPECT_EQ(ClientRect(box).right, 16 * 102 + 4);
  EXPECT_EQ(ClientRect(box).bottom, 16 * 30 + 4);
  // Row-major: button 17 is row 1, column 1.
  HWND b17 = GetDlgItem(box, 3017);
  ASSERT_TRUE(b17);
  EXPECT_EQ(Text(b17), L"17");
  const RECT r = ClientOf(b17);
  EXPECT_EQ(r.left, 4 + 102);
  EXPECT_EQ(r.top, 4 + 30);
  EXPECT_EQ(r.right - r.left, 98);
  EXPECT_EQ(r.bottom - r.top, 26);
  EXPECT_TRUE(GetWindowLongW(b17, GWL_STYLE) & BS_MULTILINE);
  EXPECT_EQ(Text(GetDlgItem(box, 3255)), L"255");

  OnWorker([] { QOR_CloseButtonBox(); });
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(ButtonBoxWindow(), nullptr);
  for (auto grid : {std::pair{16, 17}, std::pair{0, 5}, std::pair{5, -1}, std::pair{65536, 65536}}) {
    Open(0, 0, grid.first, grid.second);
    EXPECT_EQ(ButtonBox.window, nullptr) << grid.first << " x " << grid.second;
  }
  EXPECT_EQ(Get(0), 0) << "a closed box reads as not pressed";
}

TEST_F(ButtonBoxes, OpeningWhileOpenKeepsTheOldBoxItsLabelsAndCounters) {
  Open(0, 0, 2, 2);
  HWND box = ButtonBox.window;
  OnWorker([] { QOR_SetButtonBoxTitle(1, "one\nline two"); });
  // Sent, not posted: each click has been handled when the call returns, so the two presses count
  // separately and Get(1) gives 2 below.
  SendMessageW(GetDlgItem(box, 3001), BM_CLICK, 0, 0);
  SendMessageW(GetDlgItem(box, 3001), BM_CLICK, 0, 0);
  Settle();
  // The second open asks for 16 buttons at another place. The box must keep its handle, its 4
  // buttons, the label and the two presses not yet polled.
  Open(50, 50, 4, 4);
  EXPECT_EQ(ButtonBox.window, box);
  EXPECT_EQ(Buttons(box).size(), 4u);
  EXPECT_EQ(Text(GetDlgItem(box, 3001)), L"one\nline two");
  EXPECT_EQ(Get(1), 2);
  EXPECT_EQ(Get(1), 0);
  EXPECT_EQ(Get(4), 0) << "outside the grid";
  EXPECT_EQ(Get(-1), 0);
  OnWorker([] { QOR_SetButtonBoxTitle(4, "nowhere"); });  // ignored
}

TEST_F(ButtonBoxes, ResizingLaysTheButtonsOutAndTheNextBoxKeepsTheirSize) {
  Open(0, 0, 2, 8);
  HWND box = ButtonBox.window;
  OnWorker([] { QOR_ResizeButtonBox(300, 324); });
  EXPECT_EQ(ClientRect(box).right, 300);
  EXPECT_EQ(ClientRect(box).bottom, 324);
  // Button 15 is row 7, column 1. Width: (300 - 4 - 2 * 4) / 2 = 144, a step of 148. Height: (324
  // - 4 - 8 * 4) / 8 = 36, a step of 40.
  RECT r = ClientOf(GetDlgItem(box, 3015));
  EXPECT_EQ(r.left, 4 + 148);
  EXPECT_EQ(r.top, 4 + 7 * 40);
  EXPECT_EQ(r.right - r.left, 144);
  EXPECT_EQ(r.bottom - r.top, 36);

  // Two columns squeezed to 13 pixels: the buttons become 0 pixels wide,
  // and widening the box brings them back.
  OnWorker([] { QOR_ResizeButtonBox(13, 324); });
  // The window may not shrink to the 13 pixels asked for, so the expected width comes from the
  // client width reached: 120 would give (120 - 12) / 2 = 54, and anything below 14 gives 1 / 2 =
  // 0.
  const int squeezed = ClientRect(box).right;
  EXPECT_EQ(ButtonBox.buttonWidth, (squeezed >= 14 ? squeezed - 12 : 1) / 2)
      << "the platform keeps the window at least " << squeezed << " wide";
  OnWorker([] { QOR_ResizeButtonBox(300, 324); });
  EXPECT_EQ(ButtonBox.buttonWidth, 144);

  OnWorker([] { QOR_CloseButtonBox(); });
  // The size of 144 by 36 outlives the closed box: three columns make 3 * 148 + 4 = 448 pixels,
  // one row 40 + 4 = 44.
  Open(10, 10, 3, 1);
  box = ButtonBox.window;
  EXPECT_EQ(ClientRect(box).right, 3 * 148 + 4);
  EXPECT_EQ(ClientRect(box).bottom, 40 + 4);
  r = ClientOf(GetDlgItem(box, 3002));
  EXPECT_EQ(r.right - r.left, 144);
}

TEST_F(ButtonBoxes, MainWindowRequestReplacesTheBoxAtTheCorner) {
  Open(100, 100, 2, 2);
  HWND old = ButtonBox.window;
  // The two answers are columns and rows, so the new box has 3 * 2 = 6 buttons. It opens at 0, 0
  // and not where the old one stood.
  RunDialogue(CommandNewButtonBox, {"3", "2"});
  ASSERT_TRUE(ButtonBox.window);
  EXPECT_FALSE(IsWindow(old));
  RECT outer;
  GetWindowRect(ButtonBox.window, &outer);
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  EXPECT_EQ(Buttons(ButtonBox.window).size(), 6u);
  // The old box is closed before the new grid is refused, so a bad size leaves no box at all.
  OnWorker([] { ReopenButtonBox(0, 2); });  // closes and opens nothing
  EXPECT_EQ(ButtonBox.window, nullptr);
}

// ---------------------------------------------------------------- by hand

class ButtonBoxIsolated : public ButtonBoxes {
 protected:
  void SetUp() override {
    // The skip comes before the base SetUp, so a run that is not isolated neither starts the
    // framework nor sends real input to the shared display.
    if (!RunsIsolated()) GTEST_SKIP() << NotIsolated;
    ButtonBoxes::SetUp();
  }
};

TEST_F(ButtonBoxIsolated, ClicksAndDigitKeysCountPressesUntilPolled) {
  Open(200, 100, 2, 8);
  HWND box = ButtonBox.window;
  ASSERT_TRUE(Activate(box));
  const POINT five = CentreOf(GetDlgItem(box, 3005));
  // Offsets of 12 pixels to either side of the centre stay well inside the 98-pixel button, so all
  // three clicks count for button 5.
  for (int dx : {-12, 0, 12}) Click({five.x + dx, five.y});  // apart: no double clicks
  Settle();
  EXPECT_EQ(Get(5), 3);
  EXPECT_EQ(Get(5), 0);
  // Digit keys go to the window with the focus; the presses below count only because the clicked
  // button does not keep it.
  EXPECT_EQ(FromWorker<HWND>([] { return GetFocus(); }), box) << "a click leaves the focus on the box";
  // The digit of the main row and the one of the number pad both count for button 3, hence the 2
  // below.
  Press('3');
  Press(VK_NUMPAD3);
  Press('9');
  Press('A');
  Settle();
  EXPECT_EQ(Get(3), 2);
  EXPECT_EQ(Get(9), 1);
  EXPECT_EQ(Get(5), 0);
}

TEST_F(ButtonBoxIsolated, StartKeyIsForwardedAndCtrlQCloses) {
  Open(200, 100, 2, 2);
  HWND box = ButtonBox.window;
  ASSERT_TRUE(Activate(box));
  Press('S');
  // Waits for the run to finish before the next key, so that Ctrl+Q meets an idle program.
  EXPECT_TRUE(WaitFor([] { return Program.runsFinished.load() == 1; }, 3000)) << "S starts the program";
  PressWith(VK_CONTROL, 'Q');
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }, 3000));
  EXPECT_EQ(ButtonBox.window, nullptr);
}

TEST_F(ButtonBoxIsolated, EscapeInTheBoxEndsTheProgram) {
  Open(200, 100, 2, 2);
  ASSERT_TRUE(Activate(ButtonBox.window));
  Press(VK_ESCAPE);
  EXPECT_TRUE(WaitForFrameworkEnd(5000));
}

// The popup menu of the caption, chosen with the keyboard as a person would.
TEST_F(ButtonBoxIsolated, CaptionMenuDestroysTheBox) {
  Open(200, 100, 2, 2);
  HWND box = ButtonBox.window;
  ASSERT_TRUE(Activate(box));
  RECT outer;
  GetWindowRect(box, &outer);
  // Aims at the caption: 6 pixels below the top sizing frame and 30 in from the left edge. A right
  // click in the client area opens the Rename menu instead.
  RightClick({outer.left + 30, outer.top + GetSystemMetrics(SM_CYFRAME) + 6});
  HWND popup = WaitForPopupMenu();
  ASSERT_TRUE(popup);
  HMENU menu = MenuOfPopup(popup);
  wchar_t item[64] = {};
  GetMenuStringW(menu, 0, item, 64, MF_BYPOSITION);
  EXPECT_STREQ(item, L"&Destroy\tCtrl+Q");
  EXPECT_EQ(GetMenuItemID(menu, 0), 1050u);
  // Down selects the first item, Destroy, and Enter chooses it.
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }, 3000));
  EXPECT_EQ(ButtonBox.window, nullptr);
}

TEST_F(ButtonBoxIsolated, RightClickInTheRightMarginPicksTheLastColumn) {
  Open(200, 100, 2, 8);
  HWND box = ButtonBox.window;
  ASSERT_TRUE(Activate(box));
  // 205 / 102 gives column 2, which is clamped to 1, and 40 / 30 gives row 1, so the index is 1 *
  // 2 + 1 = 3.
  RightClick(ScreenPoint(box, 205, 40));  // row 1, right margin
  HWND popup = WaitForPopupMenu();
  ASSERT_TRUE(popup);
  HMENU menu = MenuOfPopup(popup);
  wchar_t item[64] = {};
  GetMenuStringW(menu, 0, item, 64, MF_BYPOSITION);
  EXPECT_STREQ(item, L"Rename");
  EXPECT_EQ(GetMenuItemID(menu, 0), 1057u);
  Press(VK_ESCAPE);
  EXPECT_TRUE(WaitForPopupMenuGone());
  EXPECT_EQ(ButtonBox.menuIndex, 3);
  EXPECT_TRUE(IsWindow(box));
}

}  // namespace

namespace {

// Renaming: the prompt in the current text window, then the typed line.
TEST_F(ButtonBoxIsolated, DoubleClickRenamesAButtonAndAnEmptyLineKeepsIt) {
  Open(200, 100, 2, 8);
  HWND box = ButtonBox.window;
  OnWorker([] { QOR_SetButtonBoxTitle(3, "pitch+0.01"); });
  ASSERT_TRUE(Activate(box));
  DoubleClick(ScreenPoint(box, 205, 40));  // right margin of row 1: button 3
  ASSERT_TRUE(AnswerPrompt("go"));
  Settle();
  EXPECT_EQ(Text(GetDlgItem(box, 3003)), L"go");
  ASSERT_TRUE(IsTextWindow(0)) << "no text window was open: text window 0 opened";
  // What the prompt showed, drawn again in a text window of the same size.
  OnWorker([] { DrawExpected("3 'pitch+0.01' ->go"); });
  // The prompt with its answer is 19 characters long; the 20th cell checks that nothing follows
  // it.
  EXPECT_TRUE(FromWorker<bool>([] { return SameLine(0, 0, 1, 20); }));

  // Brings the box to the top again, since text window 0 has opened meanwhile and the click must
  // land on the box.
  ASSERT_TRUE(Activate(box));
  DoubleClick(ScreenPoint(box, 205, 40));
  ASSERT_TRUE(AnswerPrompt(""));
  Settle();
  EXPECT_EQ(Text(GetDlgItem(box, 3003)), L"go") << "an empty line keeps the label";
}

TEST_F(ButtonBoxIsolated, ClosingTheBoxDuringTheRenamePromptChangesNothing) {
  Open(200, 100, 2, 2);
  HWND box = ButtonBox.window;
  ASSERT_TRUE(Activate(box));
  DoubleClick(ScreenPoint(box, 2, 2));
  // The box may only be closed once the line input is waiting; closing it earlier would not test
  // the prompt's return to a box that is gone.
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() != 0; }, 3000));
  OnWorker([] { QOR_CloseButtonBox(); });  // runs inside the waiting line input
  EXPECT_FALSE(IsWindow(box));
  // The box that was active no longer exists, so the text window is made active to receive the
  // typed answer.
  ASSERT_TRUE(Activate(TextSlots[0].window));
  ASSERT_TRUE(AnswerPrompt("late"));
  Settle();
  EXPECT_EQ(ButtonBox.window, nullptr);
  Open(200, 100, 2, 2);
  // Button 0 was the one being renamed, as the point 2, 2 lies in its cell. Its default label
  // shows that the late answer was not kept for the next box.
  EXPECT_EQ(Text(GetDlgItem(ButtonBox.window, 3000)), L"0");
}

}  // namespace
