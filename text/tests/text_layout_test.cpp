#include "text/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "text/key_ring.h"

namespace {

// A text window's cursor as printing moves it: lines of drawn text.
struct Page {
  int x = 0;  // cursor x, pixels
  std::vector<std::u16string> lines{u""};
  const char16_t* text = nullptr;
  void Run(int first, int count) { lines.back() += std::u16string(text + first, count); }
  void NewLine() {
    lines.emplace_back();
    x = 0;
  }
  void Print(const std::u16string& s, int width = 400, int cell = 8) {
    text = s.data();
    x = LayOutText(s.data(), static_cast<int>(s.size()), x, width, cell, *this);
  }
};

TEST(TextLayout, ANarrowLineHoldsFiftyCellsOfEightPixels) {
  Page page;
  page.Print(std::u16string(50, u'a'));
  EXPECT_EQ(page.lines.size(), 1u);
  EXPECT_EQ(page.x, 400);
  page.Print(u"b");
  ASSERT_EQ(page.lines.size(), 2u);
  EXPECT_EQ(page.lines[1], u"b");
  EXPECT_EQ(page.x, 8);

  Page one;
  one.Print(std::u16string(51, u'a'));
  ASSERT_EQ(one.lines.size(), 2u);
  EXPECT_EQ(one.lines[0].size(), 50u);
  EXPECT_EQ(one.lines[1], u"a");
}

TEST(TextLayout, AWideCharacterWithOneCellLeftMovesToTheNextLineWhole) {
  Page page;
  page.Print(std::u16string(49, u'a') + u"\u3042z");
  ASSERT_EQ(page.lines.size(), 2u);
  EXPECT_EQ(page.lines[0].size(), 49u);
  EXPECT_EQ(page.lines[1], u"\u3042z");
  EXPECT_EQ(page.x, 24);

  Page exact;  // two cells left: it fits
  exact.Print(std::u16string(48, u'a') + u"\u00e9");
  EXPECT_EQ(exact.lines.size(), 1u);
  EXPECT_EQ(exact.x, 400);
}

TEST(TextLayout, LineFeedsEndLinesAndControlCharactersTakeOneCell) {
  Page page;
  page.Print(u"abc\n");
  EXPECT_EQ(page.x, 0);
  page.Print(u"def");
  EXPECT_EQ(page.lines, (std::vector<std::u16string>{u"abc", u"def"}));
  EXPECT_EQ(page.x, 24);
  page.Print(u"\n");
  page.Print(u"\n");
  EXPECT_EQ(page.lines.size(), 4u) << "a lone line feed moves down one line";
  page.Print(u"a\rb\tc");
  EXPECT_EQ(page.lines.back(), u"a\rb\tc");
  EXPECT_EQ(page.x, 40);
}

// The echo of a line as a window would show it: rows of cells.
struct Echo final : EchoTarget {
  int row = 0;
  int erased = 0;
  std::vector<std::pair<int, int>> drawnAt;  // (row, x) of each glyph
  void Erase() override { ++erased; }
  void Draw(char16_t, int) override { drawnAt.emplace_back(row, x); }
  void RowDown() override { ++row; }
  void RowUp() override { --row; }
};

TEST(LineEditor, BackspaceAtTheStartOfAWrappedRowReturnsToTheEndOfThePreviousOne) {
  // 40 pixels, 8 per cell: five characters fill the row and, with no cell
  // left for the cursor, the row breaks after the fifth.
  LineEditor editor(8);
  Echo echo;
  for (char16_t c : std::u16string(u"abcde")) ASSERT_TRUE(editor.Type(c, 40, echo));
  EXPECT_EQ(echo.row, 1);
  EXPECT_EQ(echo.x, 0);
  ASSERT_TRUE(editor.Backspace(40, echo));
  EXPECT_EQ(echo.row, 0);
  EXPECT_EQ(echo.x, 32) << "on the removed character's cell";
  EXPECT_EQ(std::u16string(editor.Line()), u"abcd");
}

TEST(LineEditor, DeletingAWideCharacterThatMovedRowsReturnsToItsFormerCell) {
  LineEditor editor(8);
  Echo echo;
  echo.x = 32;  // after a prompt, in a row of six cells
  ASSERT_TRUE(editor.Type(u'a', 48, echo));  // one cell left
  ASSERT_TRUE(editor.Type(u'\u3042', 48, echo));
  EXPECT_EQ(echo.drawnAt.back(), std::make_pair(1, 0)) << "moved to the next row whole";
  EXPECT_EQ(echo.x, 16);
  ASSERT_TRUE(editor.Backspace(48, echo));
  EXPECT_EQ(echo.row, 0);
  EXPECT_EQ(echo.x, 40);
  EXPECT_EQ(editor.Breaks(), 0);
  ASSERT_TRUE(editor.Backspace(48, echo));
  EXPECT_EQ(echo.x, 32);
  EXPECT_FALSE(editor.Backspace(48, echo)) << "nothing left to delete";
  EXPECT_EQ(echo.x, 32);
}

TEST(LineEditor, ALineThatWouldBreakMoreOftenThanRememberedStopsTakingCharacters) {
  // One cell wide: every character breaks the row, a wide one twice.
  for (char16_t c : {u'a', u'\u3042'}) {
    LineEditor editor(8);
    Echo echo;
    int typed = 0;
    for (int i = 0; i < 300; ++i) typed += editor.Type(c, 8, echo);
    EXPECT_EQ(editor.Breaks(), LineEditor::MaxBreaks);
    EXPECT_EQ(typed, c == u'a' ? LineEditor::MaxBreaks : LineEditor::MaxBreaks / 2);
    EXPECT_EQ(echo.row, LineEditor::MaxBreaks);
    while (editor.Backspace(8, echo)) {
    }
    EXPECT_EQ(echo.row, 0) << "back to the row the line started on";
    EXPECT_EQ(echo.x, 0);
  }
}

TEST(LineEditor, TheLineHoldsAtMost255Characters) {
  LineEditor editor(8);
  Echo echo;
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(editor.Type(u'x', 4000, echo));
  EXPECT_FALSE(editor.Type(u'y', 4000, echo));
  EXPECT_EQ(editor.Length(), 255);
  EXPECT_EQ(editor.Line()[255], 0);
  EXPECT_TRUE(editor.Backspace(4000, echo));
  EXPECT_TRUE(editor.Type(u'y', 4000, echo));
}

TEST(KeyRing, HoldsAllOfItsEntriesInOrderAndWrapsAround) {
  TypedKeyRing ring;
  EXPECT_EQ(ring.Take(), 0) << "empty";
  EXPECT_EQ(ring.ReadIndex(), -1);
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(ring.Put(static_cast<char16_t>(1 + i)));
  EXPECT_FALSE(ring.Put(u'z')) << "full at 256";
  EXPECT_EQ(ring.WriteIndex(), ring.ReadIndex());
  for (int i = 0; i < 256; ++i) ASSERT_EQ(ring.Take(), 1 + i);
  EXPECT_EQ(ring.Take(), 0);
  EXPECT_EQ(ring.ReadIndex(), -1);
  EXPECT_EQ(ring.WriteIndex(), 0);

  // Across the end of the array, taking as it fills.
  for (int i = 0; i < 250; ++i) ring.Put(u'a'), ring.Take();
  EXPECT_EQ(ring.WriteIndex(), 250);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(ring.Put(static_cast<char16_t>(u'0' + i)));
  EXPECT_EQ(ring.WriteIndex(), 4);
  EXPECT_EQ(ring.ReadIndex(), 250);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(ring.Take(), u'0' + i);
  EXPECT_EQ(ring.ReadIndex(), -1);
}

TEST(KeyRing, OnePutterAndOneTakerOnTwoThreadsLoseNothing) {
  // The taker empties the ring while the putter fills it again: every
  // character arrives once and in order.
  TypedKeyRing ring;
  constexpr int Count = 200000;
  std::thread putter([&] {
    for (int i = 0; i < Count; ++i)
      while (!ring.Put(static_cast<char16_t>(1 + i % 60000))) std::this_thread::yield();
  });
  int received = 0;
  bool inOrder = true;
  while (received < Count) {
    const char16_t c = ring.Take();
    if (c == 0) continue;
    inOrder = inOrder && c == 1 + received % 60000;
    ++received;
  }
  putter.join();
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(ring.Take(), 0);
}

}  // namespace
