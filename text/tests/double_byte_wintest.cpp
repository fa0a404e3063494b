// Output and line input with double-byte text (code page 932, Shift-JIS):
// the fixed ANSI buffers are cut at whole characters.
//
// These suites need a process whose ANSI code page is 932 and are skipped
// under any other; tests/runners/test_double_byte_bounds.py runs them under a
// Japanese locale. The line input test presses real keys, so it runs alone.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/tests/log_files.h"
#include "text/tests/text_fixture.h"

namespace {

class DoubleByteText : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    if (GetACP() != 932) GTEST_SKIP() << "needs code page 932: run by tests/runners/test_double_byte_bounds.py";
    std::printf("ANSI code page %u\n", GetACP());
    ASSERT_EQ(AnsiBytes(L"\u3042"), "\x82\xA0") << "not Shift-JIS";
  }
};

using DoubleBytePrintf = DoubleByteText;

// What QOR_Printf hands to the window's log, which gets the ANSI text as cut.
std::string PrintedBytes(const std::string& text) {
  return LoggedByTextWindow0([&] { OnWorker([&] { QOR_Printf("%s", text.c_str()); }); });
}

TEST_F(DoubleBytePrintf, TextCutAt4095BytesDropsAHalfCharacterButKeepsWholeOnes) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
  StartFramework();
  const std::string a = AnsiBytes(L"\u3042");       // あ 82 A0
  const std::string small = AnsiBytes(L"\u3041");   // ぁ 82 9F: its trail byte is also a lead byte value
  std::string allWide;
  for (int i = 0; i < 2048; ++i) allWide += a;
  struct Case {
    const char* what;
    std::string text;
    std::string printed;
  } cases[] = {
      {"a lead byte at [4094] is dropped", std::string(4094, 'a') + a, std::string(4094, 'a')},
      {"a whole character ending at [4094] stays", std::string(4093, 'a') + small + "x",
       std::string(4093, 'a') + small},
      {"2048 double-byte characters keep 2047", allWide, allWide.substr(0, 4094)},
      {"4095 bytes are not cut", std::string(4093, 'a') + a, std::string(4093, 'a') + a},
  };
  for (const Case& c : cases) {
    const std::string printed = PrintedBytes(c.text);
    EXPECT_EQ(printed.size(), c.printed.size()) << c.what;
    EXPECT_TRUE(printed == c.printed) << c.what;
  }

  // A double-byte character is one wide character and takes two cells.
  const TextSlot& s = TextSlots[0];
  OnWorker([&] {
    QOR_ClearTextWindow();
    QOR_Printf("a%sb", a.c_str());
  });
  EXPECT_EQ(s.cursorX, 4 * s.charWidth);
  EXPECT_EQ(s.cursorY, 0);
}

class DoubleByteInputIsolated : public DoubleByteText {
 protected:
  void SetUp() override {
    if (!RunsIsolated()) GTEST_SKIP() << NotIsolated;
    DoubleByteText::SetUp();
  }
};

// Puts one line of Unicode text on the real clipboard.
void ClipboardText(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(block), text.c_str(), bytes);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

TEST_F(DoubleByteInputIsolated, PastedDoubleByteLinesAreCutToWholeCharactersIn256Bytes) {
  const std::wstring wide(200, L'\u3042');  // 400 bytes in Shift-JIS
  struct Case {
    std::wstring line;
    size_t bytes;
  } cases[] = {
      {wide, 254},                // 127 characters; the 128th would end at [255]
      {L"a" + wide, 255},         // 1 + 127 × 2: the buffer is full
      {L"ab" + wide, 254},        // 2 + 126 × 2
  };
  constexpr int Lines = sizeof cases / sizeof cases[0];
  constexpr unsigned char Guard = 0xCC;
  static unsigned char buffers[Lines][300];
  std::memset(buffers, Guard, sizeof buffers);
  std::atomic<int> inputs{0};
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 640, 480); };
  Program.main = [&] {
    for (auto& b : buffers) {
      QOR_Input(reinterpret_cast<char*>(b));
      ++inputs;
    }
  };
  StartFramework();
  Command(CommandStart);
  const TextSlot& s = TextSlots[0];
  for (int i = 0; i < Lines; ++i) {
    ClipboardText(cases[i].line);
    ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 1; }, 5000)) << "no line input";
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == s.window; }, 3000)) << "never focused";
    const int row = s.cursorY;
    PressKey('V', true);
    // The paste fills the ring at once; the line is echoed over several rows.
    ASSERT_TRUE(WaitFor([&] { return s.cursorY != row && KeyRing.ReadIndex() == -1; }, 5000)) << i;
    Sleep(50);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return inputs.load() == i + 1; }, 5000)) << i;
    EXPECT_EQ(std::wcslen(LastLine), cases[i].line.size()) << "the whole line was typed";

    const unsigned char* b = buffers[i];
    const size_t n = cases[i].bytes;
    const std::string expected = AnsiBytes(cases[i].line).substr(0, n);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(b)), n) << i;
    EXPECT_EQ(std::memcmp(b, expected.data(), n), 0) << i << ": the bytes are the line's own, cut whole";
    EXPECT_EQ(b[n], 0) << i;
    for (size_t k = n + 1; k < sizeof buffers[i]; ++k)
      if (b[k] != Guard) {
        ADD_FAILURE() << i << ": byte " << k << " written past the terminator";
        break;
      }
  }
}

}  // namespace
