// The input box with its real window, labels and edit fields.
#include <string>
#include <vector>

#include "boxes/tests/box_test_support.h"

using namespace boxtest;

namespace {

// The tests read InputBox and its windows directly after a helper returns, so they count on
// OnWorker and FromWorker coming back only when the work is done.
class InputBoxes : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    StartFramework();
  }
  static void Open(int x, int y, int items) { OnWorker([=] { QOR_OpenInputBox(x, y, items); }); }
  static int GetInt(int row) { return FromWorker<int>([=] { return QOR_GetInputBoxInt(row); }); }
  static double GetReal(int row) { return FromWorker<double>([=] { return QOR_GetInputBoxReal(row); }); }
  // Reads the stored text that GetInt and GetReal are compared with, not the edit field, which can
  // differ until the row is committed. The row is not checked, so it must exist in an open box.
  // The string is built inside the lambda, so the result does not point into the box's buffer.
  static std::string Value(int row) {
    return FromWorker<std::string>([=] { return std::string(InputBox.texts[row].get()); });
  }
};


// Item counts are brought into the range 1 to 30: asking for 0 rows gives one, asking for 45 gives
// 30.
TEST_F(InputBoxes, OpensOneToThirtyRowsLabelledItemNWithZeroValues) {
  Open(20, 30, 0);
  HWND box = InputBox.window;
  ASSERT_TRUE(box);
  EXPECT_EQ(Text(box), L"InputBox");
  EXPECT_EQ(GetWindow(box, GW_OWNER), MainWindow);
  EXPECT_EQ(ChildrenOfClass(box, L"Edit").size(), 1u);
  // Label width 80 plus field width 70 plus 12 for three gaps of 4: the label covers 4 to 84, the
  // field 88 to 158, and 4 pixels stay free on the right.
  EXPECT_EQ(ClientRect(box).right, 80 + 70 + 12);
  // A row takes 28 pixels and the box adds 2, so one row gives 30 and thirty rows give 842.
  EXPECT_EQ(ClientRect(box).bottom, 30);
  RECT outer;
  GetWindowRect(box, &outer);
  EXPECT_EQ(outer.left, 20);
  EXPECT_EQ(outer.top, 30);
  EXPECT_EQ(InputBox.focusedField, InputBox.fields[0]);
  OnWorker([] { QOR_CloseInputBox(); });
  EXPECT_FALSE(IsWindow(box));
  // Reading a value with no box open must give 0 and not touch the closed box.
  EXPECT_EQ(GetInt(0), 0);

  Open(0, 0, 45);
  box = InputBox.window;
  const std::vector<HWND> fields = ChildrenOfClass(box, L"Edit");
  ASSERT_EQ(fields.size(), 30u);
  ASSERT_EQ(ChildrenOfClass(box, L"Static").size(), 30u);
  EXPECT_EQ(ClientRect(box).bottom, 28 * 30 + 2);
  // The first and the last row are enough to catch a wrong row pitch: row 29 has its field at 4 +
  // 28 * 29 = 816, ending at 840, just inside the client height of 842.
  for (int r : {0, 29}) {
    EXPECT_EQ(Text(InputBox.labels[r]), L"Item " + std::to_wstring(r));
    EXPECT_EQ(Text(InputBox.fields[r]), L"0");
    EXPECT_EQ(GetInt(r), 0);
    const RECT label = ClientOf(InputBox.labels[r]);
    const RECT field = ClientOf(InputBox.fields[r]);
    EXPECT_EQ(label.left, 4);
    EXPECT_EQ(label.top, 7 + 28 * r);
    EXPECT_EQ(field.left, 88);
    EXPECT_EQ(field.top, 4 + 28 * r);
    EXPECT_EQ(field.right - field.left, 70);
    EXPECT_EQ(field.bottom - field.top, 24);
  }
  const LONG style = GetWindowLongW(InputBox.fields[3], GWL_STYLE);
  // Without ES_AUTOHSCROLL an edit field takes no more text than fits its width.
  EXPECT_TRUE((style & WS_TABSTOP) && (style & WS_GROUP) && (style & ES_AUTOHSCROLL));
  EXPECT_TRUE(GetWindowLongW(InputBox.fields[3], GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  Open(0, 0, 3);
  EXPECT_EQ(InputBox.window, box) << "opening while open keeps the old box";
  EXPECT_EQ(InputBox.items, 30);
}

TEST_F(InputBoxes, ValuesWrittenByTheProgramReadBackAtOnce) {
  Open(0, 0, 5);
  OnWorker([] {
    QOR_SetInputBoxInt(2, 800);
    QOR_SetInputBoxReal(4, 17.33);
    QOR_SetInputBoxTitle(1, "Height");
    // Five items are rows 0 to 4, so row 5 is the first one past the end. Writes to it and to row
    // -1 must be dropped, and the reads below give 0 for both.
    QOR_SetInputBoxInt(5, 9);      // no such row
    QOR_SetInputBoxTitle(-1, "x");
  });
  EXPECT_EQ(GetInt(2), 800);
  EXPECT_EQ(Text(InputBox.fields[2]), L"800");
  EXPECT_EQ(Text(InputBox.fields[4]), L"17.33");
  EXPECT_DOUBLE_EQ(GetReal(4), 17.33);
  // The same text read as an integer loses its fraction: 17.33 gives 17.
  EXPECT_EQ(GetInt(4), 17);
  EXPECT_EQ(Text(InputBox.labels[1]), L"Height");
  EXPECT_EQ(GetInt(5), 0);
  EXPECT_EQ(GetReal(-1), 0.0);
}

TEST_F(InputBoxes, CommittingCopiesAtMost255BytesOfAField) {
  Open(0, 0, 2);
  // 400 characters, well over the 255 that a commit keeps. The digits come first so that the cut
  // text still starts with a number.
  const std::wstring longText = L"12" + std::wstring(398, L'a');
  SetWindowTextW(InputBox.fields[1], longText.c_str());
  EXPECT_EQ(GetInt(1), 0) << "typing alone changes nothing the program reads";
  // Moving the focus to the other field commits the one that had it.
  OnWorker([] {
    // A new box has its focus in field 0, so field 1 must get the focus before it can lose it.
    // SetFocus works only for windows of the calling thread, hence the worker.
    SetFocus(InputBox.fields[1]);
    SetFocus(InputBox.fields[0]);
  });
  EXPECT_EQ(Value(1).size(), 255u);
  // The number ends at the first character that does not belong to it, so "12" followed by 253
  // times "a" reads as 12.
  EXPECT_EQ(GetInt(1), 12);
  EXPECT_DOUBLE_EQ(GetReal(1), 12.0);
}

TEST_F(InputBoxes, ResizingSetsBothWidthsAndTheNextBoxKeepsThem) {
  Open(0, 0, 3);
  // The client width becomes 120 + 90 + 12 = 222, and the fields start at 4 + 120 + 4 = 128.
  OnWorker([] { QOR_ResizeInputBox(120, 90); });
  HWND box = InputBox.window;
  EXPECT_EQ(ClientRect(box).right, 222);
  EXPECT_EQ(ClientRect(box).bottom, 86) << "the height stays";
  EXPECT_EQ(ClientOf(InputBox.labels[2]).right - 4, 120);
  EXPECT_EQ(ClientOf(InputBox.fields[2]).left, 128);
  EXPECT_EQ(ClientOf(InputBox.fields[2]).right - 128, 90);
  // 100 + 110 is 210 just like 120 + 90, so the window keeps its size and gets no size message;
  // the labels and fields must be placed anew all the same.
  OnWorker([] { QOR_ResizeInputBox(100, 110); });  // same width, another split
  EXPECT_EQ(ClientOf(InputBox.fields[0]).left, 108);
  EXPECT_EQ(ClientOf(InputBox.fields[0]).right - 108, 110);
  OnWorker([] { QOR_CloseInputBox(); });
  // The widths outlive the window. A test that expects 80 and 70, like the first one here,
  // therefore needs them back at those values when it starts.
  Open(5, 5, 2);
  EXPECT_EQ(ClientRect(InputBox.window).right, 222);
  EXPECT_EQ(ClientOf(InputBox.labels[1]).right - 4, 100);
  EXPECT_EQ(ClientOf(InputBox.fields[1]).right - 108, 110);
}

// Unlike QOR_OpenInputBox, which keeps a box that is already open, the command destroys it and
// opens a new one at 0,0.
TEST_F(InputBoxes, MainWindowRequestReplacesTheBoxAtTheCorner) {
  Open(300, 300, 2);
  HWND old = InputBox.window;
  // A value other than 0, so that the 0 read at the end shows that nothing was carried over.
  OnWorker([] { QOR_SetInputBoxInt(0, 5); });
  RunDialogue(CommandNewInputBox, {"4"});
  ASSERT_TRUE(InputBox.window);
  EXPECT_FALSE(IsWindow(old));
  RECT outer;
  GetWindowRect(InputBox.window, &outer);
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  EXPECT_EQ(InputBox.items, 4);
  EXPECT_EQ(GetInt(0), 0) << "a new box starts from 0";
}

// ---------------------------------------------------------------- by hand

class InputBoxIsolated : public InputBoxes {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from this function only, so it has to stand here and before the base
    // SetUp; the framework is then not started and the test body does not run.
    if (!RunsIsolated()) GTEST_SKIP() << NotIsolated;
    InputBoxes::SetUp();
  }
};

TEST_F(InputBoxIsolated, TypedTextReachesTheProgramOnlyOnTabEnterOrLeaving) {
  Open(300, 200, 3);
  HWND box = InputBox.window;
  ASSERT_TRUE(Activate(box));
  // Back from another window by a click on a label (labels let clicks through
  // to the box): the activation puts the focus into the field and selects its
  // text. (A click on the caption would start the platform's move loop.)
  Click(CentreOf(StatusLabel));
  ASSERT_TRUE(WaitFor([] { return GetForegroundWindow() == MainWindow; }, 3000));
  Click(CentreOf(InputBox.labels[2]));
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == box; }, 3000));
  Settle();
  // The activation has selected the "0" in the field, so the typing replaces it; otherwise the
  // field would not read exactly "123".
  Type("123");
  Settle();
  EXPECT_EQ(Text(InputBox.fields[0]), L"123");
  EXPECT_EQ(GetInt(0), 0);
  Press(VK_TAB);
  Settle();
  EXPECT_EQ(Value(0), "123");
  EXPECT_EQ(InputBox.focusedField, InputBox.fields[1]);

  Type("45");
  Settle();
  EXPECT_EQ(GetInt(1), 0);
  Press(VK_RETURN);
  Settle();
  EXPECT_EQ(GetInt(1), 45);
  EXPECT_EQ(InputBox.focusedField, InputBox.fields[1]) << "Enter keeps the focus";

  PressWith(VK_SHIFT, VK_TAB);
  Settle();
  EXPECT_EQ(InputBox.focusedField, InputBox.fields[0]);
  // Two Tabs lead from field 0 over field 1 to field 2, the last row.
  Press(VK_TAB);
  Press(VK_TAB);
  Type("67");
  Settle();
  EXPECT_EQ(GetInt(2), 0);
  Click(CentreOf(StatusLabel));  // another window: the main window
  ASSERT_TRUE(WaitFor([] { return GetForegroundWindow() == MainWindow; }, 3000));
  Settle();
  EXPECT_EQ(GetInt(2), 67);
}

TEST_F(InputBoxIsolated, BorderDragsChangeOneWidthAndNeverTheHeight) {
  Open(300, 200, 3);
  HWND box = InputBox.window;
  ASSERT_TRUE(Activate(box));
  RECT outer;
  GetWindowRect(box, &outer);
  const int midY = (outer.top + outer.bottom) / 2;
  const int height = outer.bottom - outer.top;

  // The left border widens the labels: 80 + 40 = 120, while the fields keep their 70 and move to
  // 128.
  Drag({outer.left + 1, midY}, {outer.left - 39, midY});  // left border, 40 pixels out
  Settle();
  EXPECT_EQ(InputBox.sizingEdge, WMSZ_LEFT);
  EXPECT_EQ(InputBox.ISIZE, 120);
  EXPECT_EQ(InputBox.ESIZE, 70);
  EXPECT_EQ(ClientOf(InputBox.fields[0]).left, 128);

  // The drag has changed the window's rectangle, so the next starting point needs fresh
  // coordinates.
  GetWindowRect(box, &outer);
  // The right border widens the fields: 70 + 30 = 100, and the labels stay at 120.
  Drag({outer.right - 2, midY}, {outer.right + 28, midY});  // right border, 30 pixels out
  Settle();
  EXPECT_EQ(InputBox.sizingEdge, WMSZ_RIGHT);
  EXPECT_EQ(InputBox.ISIZE, 120);
  EXPECT_EQ(InputBox.ESIZE, 100);
  EXPECT_EQ(ClientOf(InputBox.fields[2]).right - 128, 100);

  GetWindowRect(box, &outer);
  const int midX = (outer.left + outer.right) / 2;
  Drag({midX, outer.bottom - 2}, {midX, outer.bottom + 60});  // bottom border
  Drag({midX, outer.top + 1}, {midX, outer.top - 50});        // top border
  Settle();
  RECT after;
  GetWindowRect(box, &after);
  // Compared with the height from before the first drag, so none of the four drags may have
  // changed it.
  EXPECT_EQ(after.bottom - after.top, height);
  EXPECT_EQ(after.right - after.left, outer.right - outer.left);
  EXPECT_EQ(InputBox.ISIZE, 120);
  EXPECT_EQ(InputBox.ESIZE, 100);
}

}  // namespace

namespace {

TEST_F(InputBoxIsolated, LabelsAreRenamedByDoubleClickOrMenuButNotBelowTheLastRow) {
  Open(300, 200, 3);
  HWND box = InputBox.window;
  ASSERT_TRUE(Activate(box));
  DoubleClick(CentreOf(InputBox.labels[1]));  // labels let clicks through to the box
  ASSERT_TRUE(AnswerPrompt("speed"));
  Settle();
  EXPECT_EQ(Text(InputBox.labels[1]), L"speed");

  ASSERT_TRUE(Activate(box));
  RightClick(CentreOf(InputBox.labels[2]));
  ASSERT_TRUE(WaitForPopupMenu());
  Press(VK_DOWN);
  Press(VK_RETURN);
  ASSERT_TRUE(AnswerPrompt("gain"));
  Settle();
  EXPECT_EQ(InputBox.menuRow, 2);
  EXPECT_EQ(Text(InputBox.labels[2]), L"gain");

  ASSERT_TRUE(Activate(box));
  // y is 85 in a client area 86 high: still inside the box, but 85 / 28 gives row 3 while the rows
  // are 0 to 2. The prompt comes up all the same, and its answer must change no label.
  DoubleClick(ScreenPoint(box, 10, 28 * 3 + 1));  // row 3 of 3: none
  ASSERT_TRUE(AnswerPrompt("ghost"));
  Settle();
  for (int r = 0; r < 3; ++r) EXPECT_NE(Text(InputBox.labels[r]), L"ghost");
  EXPECT_EQ(Text(InputBox.labels[0]), L"Item 0");
  // The prompts as the text window shows them, line by line.
  OnWorker([] { DrawExpected("1 'Item 1' ->speed"); });
  EXPECT_TRUE(FromWorker<bool>([] { return SameLine(0, 0, 1, 18); }));
  OnWorker([] { DrawExpected("3 '' ->ghost"); });
  EXPECT_TRUE(FromWorker<bool>([] { return SameLine(0, 2, 1, 12); }));
}

}  // namespace
