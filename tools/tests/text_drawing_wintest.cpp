// Text into images on real windows: TrueType text in a picked rectangle, its
// style codes and lead bytes, the font dialogue, "Draw Text", and windows
// closed while a command waits for its line.
#include <atomic>
#include <cstdio>
#include <string>

#include "tools/tests/image_tool_fixture.h"
#include "tools/pixels.h"
#include "tools/text_cursor.h"
#include "tools/text_drawing_win.h"

namespace {

LOGFONTW FontAttributes() {
  return FromWorker<LOGFONTW>([] {
    LOGFONTW f{};
    GetObjectW(DrawTextFont, sizeof f, &f);
    return f;
  });
}

// Each ink position inside the rectangle, and some ink at all.
void ExpectInkWithin(const std::vector<std::pair<int, int>>& ink, int x0, int y0, int x1, int y1) {
  EXPECT_FALSE(ink.empty()) << "nothing drawn";
  for (const auto& [x, y] : ink)
    EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1) << "ink at " << x << "," << y;
}

using TextDrawing = ImageToolTest;

class TextDrawingFont : public FrameworkTest {};

// The worker runs the user setup as soon as the main window exists, so the
// font for TrueType text must already be there then.
TEST_F(TextDrawingFont, IsThereWhenTheUserSetupRuns) {
  static std::atomic<int> fontAtSetup{-1};
  fontAtSetup = -1;
  Program.setup = [] { fontAtSetup = GetObjectType(DrawTextFont) == OBJ_FONT ? 1 : 0; };
  StartFramework();
  EXPECT_EQ(fontAtSetup.load(), 1);
}

TEST_F(TextDrawing, TrueTypeTextFillsThePickedSquareWithHalfWidthCharacters) {
  const HWND window = MakeImage(2, 32, 200, 100);
  const HFONT before = FromWorker<HFONT>([] { return DrawTextFont; });
  OnWorker([] { qor_tttc = 0x0000FF; });  // blue: a red-blue swap would show
  Choose(window, CommandTrueTypeDraw);
  ClickRectangle(window, 71, 51, 40, 20);  // corners in either order
  TypeLine("AB");
  EXPECT_EQ(FromWorker<int>([] { return DrawTextFontHeight; }), 32);
  EXPECT_EQ(FromWorker<int>([] { return DrawTextFontWidth; }), 16);
  const LOGFONTW f = FontAttributes();
  EXPECT_EQ(f.lfHeight, 32);
  EXPECT_EQ(f.lfWidth, 16);
  EXPECT_EQ(GetObjectType(before), 0u) << "the replaced font is deleted";
  EXPECT_EQ(FromWorker<int>([] { return TextBaselineY; }), 51);
  // The cells are the rectangle's height from its top; the characters stand
  // side by side from its left edge. With the requested face each letter's
  // cell is 16 wide and two fill the square; Wine substitutes a proportional
  // face, whose letters may be wider, so the ink is bounded by the advance.
  const int end = FromWorker<int>([] { return TextCursorX; });
  EXPECT_GT(end, 40 + 16) << "two characters advanced";
  ExpectInkWithin(Ink(2), 40, 20, end - 1, 51);
  // Smoothed edges are darker blues; no ink has any red or green.
  int fullInk = 0, tinted = 0;
  for (const auto& [x, y] : Ink(2)) {
    const uint32_t pixel = FromWorker<uint32_t>([x = x, y = y] { return ImageBits[2][y * 200 + x]; });
    fullInk += pixel == 0x0000FFu;
    tinted += (pixel & 0xFFFF00u) != 0;
  }
  EXPECT_GT(fullInk, 0) << "no pixel in qor_tttc (blue)";
  EXPECT_EQ(tinted, 0) << "ink pixels with red or green";
}

TEST_F(TextDrawing, StyleCodesRemakeTheFontWithOneAttributeChanged) {
  MakeImage(0, 32, 64, 64);
  const struct {
    const char* codes;
    LONG weight;
    BYTE italic, underline;
  } cases[] = {
      {"\x01", FW_DONTCARE, TRUE, FALSE},  {"\x03", FW_BOLD, TRUE, FALSE}, {"\x05", FW_BOLD, TRUE, TRUE},
      {"\x02\x04", FW_NORMAL, FALSE, TRUE}, {"\x06", FW_NORMAL, FALSE, FALSE},
      {"\x07\x1F", FW_NORMAL, FALSE, FALSE},  // other controls: nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "codes " << static_cast<int>(c.codes[0]));
    const HFONT before = FromWorker<HFONT>([] { return DrawTextFont; });
    OnWorker([&] { TrueTypePutString(c.codes); });
    const LOGFONTW f = FontAttributes();
    EXPECT_EQ(f.lfWeight, c.weight);
    EXPECT_EQ(f.lfItalic, c.italic);
    EXPECT_EQ(f.lfUnderline, c.underline);
    EXPECT_EQ(f.lfHeight, 16) << "the size is kept";
    if (c.codes[0] != '\x07') {
      EXPECT_EQ(GetObjectType(before), 0u) << "the old font is deleted once replaced";
    }
  }
  EXPECT_TRUE(Ink(0).empty()) << "control codes draw nothing";
  OnWorker([] {
    TextCursorX = 30;
    TextLineStartX = 5;
    TextBaselineY = 20;
    TrueTypePutChar('\n');
  });
  EXPECT_EQ(FromWorker<int>([] { return TextCursorX; }), 5);
  EXPECT_EQ(FromWorker<int>([] { return TextBaselineY; }), 36) << "a line of the font's height";
}

// How far a string moves the cursor from 0.
int AdvanceOf(const char* text) {
  return FromWorker<int>([text] {
    TextCursorX = TextLineStartX = 0;
    TextBaselineY = 40;
    TrueTypePutString(text);
    return TextCursorX;
  });
}

TEST_F(TextDrawing, WesternTextHasNoLeadBytes) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs code page 1252";
  MakeImage(0, 32, 200, 64);
  const int e = AdvanceOf("\xE9"), x = AdvanceOf("x");
  EXPECT_GT(e, 0);
  EXPECT_GT(x, 0);
  EXPECT_EQ(AdvanceOf("\xE9x"), e + x) << "\"é\" does not swallow the character after it";
}

class DoubleByteTrueType : public ImageToolTest {
 protected:
  void SetUp() override {
    if (GetACP() != 932) GTEST_SKIP() << "needs code page 932: run by tests/runners/test_double_byte_bounds.py";
    std::printf("ANSI code page %u\n", GetACP());
    ImageToolTest::SetUp();
  }
};

TEST_F(DoubleByteTrueType, PairsDrawOneCharacterAndBrokenPairsNothing) {
  MakeImage(0, 32, 200, 64);
  const int a = AdvanceOf("\x82\xA0");  // あ
  EXPECT_GT(a, 0);
  EXPECT_FALSE(Ink(0).empty());
  EXPECT_EQ(AdvanceOf("\x82\xA0\x82"), a) << "a lone lead byte at the end draws nothing";
  EXPECT_EQ(AdvanceOf("\x82 "), 0) << "a pair that is no character draws nothing and does not advance";
}

TEST_F(TextDrawing, FontChangeCancelledKeepsTheFontAndConfirmedKeepsTheSizeValues) {
  const HWND window = MakeImage(1, 32, 100, 100);
  auto dialogue = [&]() -> HWND {
    HWND found = nullptr;
    WaitFor([&] {
      for (HWND w = GetTopWindow(nullptr); w && !found; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(w, name, 16);
        if (lstrcmpW(name, L"#32770") == 0 && GetWindow(w, GW_OWNER) == window) found = w;
      }
      return found != nullptr;
    });
    return found;
  };
  const HFONT before = FromWorker<HFONT>([] { return DrawTextFont; });
  const LOGFONTW was = FontAttributes();
  PostMessageW(window, WM_COMMAND, CommandFontChange, 0);
  HWND d = dialogue();
  ASSERT_TRUE(d) << "no font dialogue owned by the image window";
  PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(d); }));
  EXPECT_EQ(FromWorker<HFONT>([] { return DrawTextFont; }), before);
  const LOGFONTW now = FontAttributes();
  EXPECT_EQ(std::wstring(now.lfFaceName), std::wstring(was.lfFaceName));
  EXPECT_EQ(now.lfHeight, was.lfHeight);
  EXPECT_EQ(now.lfWidth, was.lfWidth);

  PostMessageW(window, WM_COMMAND, CommandFontChange, 0);
  d = dialogue();
  ASSERT_TRUE(d);
  PostMessageW(d, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(d); }));
  ASSERT_TRUE(WaitFor([&] { return FromWorker<HFONT>([] { return DrawTextFont; }) != before; }));
  EXPECT_EQ(GetObjectType(FromWorker<HFONT>([] { return DrawTextFont; })), static_cast<DWORD>(OBJ_FONT));
  EXPECT_EQ(FromWorker<int>([] { return DrawTextFontWidth * 100 + DrawTextFontHeight; }), 816)
      << "the size values wait for the next Draw";
}

TEST_F(TextDrawing, DrawTextStandsOnTheClickedRowInTheDrawingColour) {
  const HWND window = MakeImage(3, 32, 120, 60);
  OnWorker([] { DrawColour = 0x00FF80; });
  Choose(window, CommandDrawText);
  Click(window, 10, 30);
  TypeLine("AB");
  ExpectInkWithin(Ink(3), 10, 16, 25, 29);
  EXPECT_EQ(FromWorker<int>([] { return qor_tc; }), 0x00FF80);
  EXPECT_EQ(FromWorker<int>([] { return TextCursorX; }), 26);
  EXPECT_EQ(FromWorker<uint32_t>([] { return ImageBits[3][18 * 120 + 13]; }), 0x00FF80u) << "A's apex";
}

TEST_F(TextDrawing, AWindowClosedWhileTheLineIsTypedGetsNothing) {
  // "Draw Text": the window closes and a new image takes its slot.
  HWND window = MakeImage(3, 32, 120, 60);
  Choose(window, CommandDrawText);
  Click(window, 10, 30);
  WaitForLineInput();
  OnWorker([] {
    QOR_DestroyImage(3);
    QOR_CreateImage(3, "other", 0, 0, 120, 60, 100);
  });
  TypeLine("AB");
  EXPECT_TRUE(Ink(3).empty()) << "the new image in the slot was drawn into";

  // TrueType "Draw": the window closes; the text has nowhere to go.
  window = FromWorker<HWND>([] { return static_cast<HWND>(ImageSlots[3].window); });
  Choose(window, CommandTrueTypeDraw);
  ClickRectangle(window, 0, 0, 31, 31);
  WaitForLineInput();
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([] { return FromWorker<bool>([] { return !IsImage(3); }); }));
  TypeLine("AB");
  EXPECT_EQ(FromWorker<int>([] { return DrawTextFontHeight; }), 16) << "nothing was sized or drawn";
}

}  // namespace
