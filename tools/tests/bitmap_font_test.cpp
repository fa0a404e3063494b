// The built-in font: its table against the design rules, and its drawing at
// the text cursor (placement, advance, wrapping, skipped codes, bounds).
#include <gtest/gtest.h>

#include <string>

#include "image/tests/windowless_image.h"
#include "tools/bitmap_font.h"
#include "tools/font_table.h"
#include "tools/pixels.h"
#include "tools/text_cursor.h"

namespace {

// The cast to unsigned char keeps a code above 0x7F from turning into a negative index where char
// is signed. Nothing is checked here: the code must lie within the FontGlyphCount codes that start
// at FontFirstCode.
const uint8_t* Glyph(char c) { return FontGlyphs[static_cast<unsigned char>(c) - FontFirstCode]; }

// The first and last rows of a glyph with ink, or {-1, -1} for a blank one.
std::pair<int, int> InkRows(const uint8_t* g) {
  int first = -1, last = -1;
  for (int i = 0; i < FontCellHeight; ++i)
    if (g[i]) {
      // The first row is set once and the last at each inked row, so a glyph with a single inked
      // row gives the same number twice.
      if (first < 0) first = i;
      last = i;
    }
  return {first, last};
}

TEST(FontTable, TheTwoGivenGlyphsByteForByte) {
  const uint8_t a[14] = {0x00, 0x00, 0x18, 0x3C, 0x66, 0x66, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00, 0x00, 0x00};
  const uint8_t x[14] = {0x00, 0x00, 0x00, 0x00, 0x66, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0x66, 0x00, 0x00, 0x00};
  // The explicit length of 14 makes the blank rows count too; a zero byte does not end the
  // comparison.
  EXPECT_EQ(std::basic_string<uint8_t>(Glyph('A'), 14), std::basic_string<uint8_t>(a, 14));
  EXPECT_EQ(std::basic_string<uint8_t>(Glyph('x'), 14), std::basic_string<uint8_t>(x, 14));
}

TEST(FontTable, EveryGlyphKeepsTheRulesOfTheFace) {
  const std::string ascenders = "bdfhklt", dotted = "ij", descenders = "gjpqy";
  int inkInColumnZero = 0;
  for (int code = FontFirstCode; code < FontFirstCode + FontGlyphCount; ++code) {
    const char c = static_cast<char>(code);
    SCOPED_TRACE(testing::Message() << "glyph 0x" << std::hex << code << " '" << c << "'");
    const uint8_t* g = Glyph(c);
    const auto [first, last] = InkRows(g);
    // The break makes this a count of glyphs rather than rows: a glyph adds one however many of
    // its rows touch column 0.
    for (int i = 0; i < FontCellHeight; ++i)
      if (g[i] & 0x80) {
        ++inkInColumnZero;
        break;
      }
    if (c == ' ' || code == 0x7F) {
      EXPECT_EQ(first, -1) << "blank";
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      EXPECT_EQ(first, 2);
      EXPECT_EQ(last, 10);
    } else if (c >= 'a' && c <= 'z') {
      // A dot is ink as well, so 'i' starts at row 2 like an ascender. 'j' is in both lists and
      // spans rows 2 to 13.
      const bool up = ascenders.find(c) != std::string::npos || dotted.find(c) != std::string::npos;
      const bool down = descenders.find(c) != std::string::npos;
      EXPECT_EQ(first, up ? 2 : 4) << (up ? "ascender" : "x-height");
      EXPECT_EQ(last, down ? 13 : 10) << (down ? "descender" : "baseline");
    } else if (c == '_') {
      EXPECT_EQ(first, 13);
      EXPECT_EQ(g[13], 0xFF);
    } else {
      EXPECT_NE(first, -1) << "a printable sign has ink";
    }
  }
  EXPECT_LE(inkInColumnZero, 1) << "column 0 is spacing (only '_' fills it)";
}

class BitmapFont : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetImageSlotTable();
    ResetTextDrawingState();
    // Three different bytes, so that a swapped colour channel shows in the stored word.
    qor_tc = 0x123456;
  }
  // The line start moves along with the cursor, because a newline or a wrap returns to it.
  void At(int x, int baseline) {
    TextCursorX = TextLineStartX = x;
    TextBaselineY = baseline;
  }
};

TEST_F(BitmapFont, TwoLettersInkOnlyTheirCellsAboveTheBaseline) {
  WindowlessImage img(32, 200, 60);
  At(10, 30);
  FontPutString("AB");
  EXPECT_EQ(TextCursorX, 26);
  EXPECT_EQ(TextBaselineY, 30);
  PixelSet expected;
  // The cell's 14 rows end just above the baseline: row i lies at 30 - 14 + i, so y runs from 16
  // to 29. The second letter's cell begins at 10 + 8 = 18.
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 14; ++i)
      for (int j = 0; j < 8; ++j)
        if (Glyph("AB"[k])[i] & (0x80 >> j)) expected.insert({10 + 8 * k + j, 16 + i});
  const PixelSet lit = img.Lit();
  EXPECT_EQ(lit, expected);
  for (const auto& [x, y] : lit) {
    EXPECT_GE(x, 10);
    EXPECT_LE(x, 25);
    EXPECT_GE(y, 16);
    EXPECT_LE(y, 29);
    EXPECT_EQ(img.Word(x, y), 0x123456u);
  }
  EXPECT_TRUE(lit.count({19, 18})) << "bit 7 is the leftmost column: B's stem at column 1";
}

TEST_F(BitmapFont, FiveGlyphsFillAFortyPixelLineThenTheCursorWraps) {
  WindowlessImage img(32, 40, 40);
  At(0, 14);
  FontPutString("HHHH");
  // The next cell, 32 to 39, still fits in the 40 pixels, so there is no wrap yet. The wrap comes
  // after the fifth glyph is drawn, and takes the baseline from 14 to 30.
  EXPECT_EQ(TextCursorX, 32);
  EXPECT_EQ(TextBaselineY, 14);
  FontPutChar('H');
  EXPECT_EQ(TextCursorX, 0);
  EXPECT_EQ(TextBaselineY, 30);
  EXPECT_TRUE(img.Lit().count({38, 4})) << "the fifth glyph stands in columns 32..39";
}

TEST_F(BitmapFont, NewlineAndCodesOutsideThePrintableRange) {
  WindowlessImage img(32, 200, 60);
  At(20, 20);
  // Moved away from the line start, so that a newline returning to 20 can be told from one that
  // leaves x alone.
  TextCursorX = 44;
  FontPutChar('\n');
  EXPECT_EQ(TextCursorX, 20);
  EXPECT_EQ(TextBaselineY, 36);
  for (int c : {0x00, 0x09, 0x1F, 0x80, 0x82, 0xA0, 0xFF, -1, 0x1FF})
    FontPutChar(c);
  EXPECT_EQ(TextCursorX, 20) << "skipped codes do not advance";
  EXPECT_TRUE(img.Lit().empty());
  FontPutChar(0x7F);
  EXPECT_EQ(TextCursorX, 28) << "0x7F is a blank glyph that advances";
  // A Shift-JIS pair whose second byte is ASCII: the lead byte is skipped
  // and the second byte drawn as its ASCII glyph.
  FontPutString("\x83\x41");
  // Two bytes went in but the cursor moved by one cell, from 28 to 36.
  EXPECT_EQ(TextCursorX, 36);
  EXPECT_FALSE(img.Lit().empty());
}

TEST_F(BitmapFont, GlyphsPartlyOutsideAreClippedAndAFreeSlotIsNotTouched) {
  {
    WindowlessImage img(32, 20, 20);
    // The cell covers x from -4 to 3 and y from -6 to 7, which gives the bounds checked below.
    At(-4, 8);  // half the glyph left of the image, most rows above it
    FontPutChar('M');
    for (const auto& [x, y] : img.Lit()) EXPECT_TRUE(x >= 0 && x < 4 && y < 8);
    EXPECT_FALSE(img.Lit().empty());
  }
  At(0, 14);
  FontPutString("AB");  // slot 0 is free now: nothing to draw into, every glyph wraps
  EXPECT_EQ(TextCursorX, 0);
  // Each of the two glyphs moved the baseline down by 16: 14, 30, 46.
  EXPECT_EQ(TextBaselineY, 46);
}

TEST_F(BitmapFont, APrintfResultBeyondTheBufferIsCutToIt) {
  // Wide enough for the cut text to stay on one line, so the cursor's x counts the characters
  // drawn.
  WindowlessImage img(32, 40000, 16);
  At(0, 14);
  const std::string longText(5000, 'i');
  FontPrintf("%s", longText.c_str());
  // One place of the capacity goes to the terminating zero.
  EXPECT_EQ(TextCursorX, (FontPrintfCapacity - 1) * 8);
  EXPECT_EQ(TextBaselineY, 14);
  FontPrintf("%d%%", 42);
  // "42%" adds three cells on the same line, right after the cut text.
  EXPECT_EQ(TextCursorX, (FontPrintfCapacity - 1 + 3) * 8);
}

}  // namespace
