// Box texts read back into fixed ANSI buffers with double-byte text (code
// page 932, Shift-JIS): cut at whole characters, nothing written past them.
//
// Skipped unless the process's ANSI code page is 932;
// tests/runners/test_double_byte_bounds.py runs them under a Japanese locale.
#include <cstdio>
#include <cstring>
#include <string>

#include "boxes/tests/box_test_support.h"

using namespace boxtest;

namespace {

constexpr unsigned char Guard = 0xCC;

// Checks a guard-filled buffer: `bytes` bytes of `whole`, a terminator, and
// the guard everywhere after it.
void ExpectCutWhole(const unsigned char* buffer, size_t size, const std::string& whole, size_t bytes,
                    const char* what) {
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(buffer)), bytes) << what;
  EXPECT_EQ(std::memcmp(buffer, whole.data(), bytes), 0) << what;
  EXPECT_EQ(buffer[bytes], 0) << what;
  for (size_t k = bytes + 1; k < size; ++k)
    if (buffer[k] != Guard) {
      ADD_FAILURE() << what << ": byte " << k << " written past the terminator";
      return;
    }
}

class DoubleByteBoxes : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    if (GetACP() != 932) GTEST_SKIP() << "needs code page 932: run by tests/runners/test_double_byte_bounds.py";
    std::printf("ANSI code page %u\n", GetACP());
    ASSERT_EQ(AnsiBytes(L"\u6F22"), "\x8A\xBF") << "not Shift-JIS";
    StartFramework();
  }
};

TEST_F(DoubleByteBoxes, ButtonLabelsReadBackWholeCharactersWithinTheirBuffer) {
  OnWorker([] { QOR_OpenButtonBox(0, 0, 2, 2); });
  const std::wstring kanji(300, L'\u6F22');  // 漢, 600 bytes in Shift-JIS
  const std::string ansi = AnsiBytes(kanji);

  // Set by the program: the ANSI label is cut to 255 whole characters.
  OnWorker([&] { QOR_SetButtonBoxTitle(0, ansi.c_str()); });
  EXPECT_EQ(Text(ButtonBox.buttons[0]), kanji.substr(0, 255));
  // Longer labels set on the control itself are cut when read back.
  SetWindowTextW(ButtonBox.buttons[1], kanji.c_str());
  ASSERT_EQ(Text(ButtonBox.buttons[1]).size(), 300u);
  SetWindowTextW(ButtonBox.buttons[2], (L"a" + kanji).c_str());

  static unsigned char buffer[700];
  struct Case {
    int button;
    std::string whole;
    size_t bytes;
    const char* what;
  } cases[] = {
      {0, ansi, 510, "255 characters set through the program"},
      {1, ansi, 510, "300 characters: 255 fit, the 256th would end at [511]"},
      {2, "a" + ansi, 511, "1 + 255 × 2 bytes fill the buffer"},
  };
  for (const Case& c : cases) {
    std::memset(buffer, Guard, sizeof buffer);
    OnWorker([&] { GetButtonTextAnsi(c.button, reinterpret_cast<char*>(buffer), ButtonTextSize); });
    ExpectCutWhole(buffer, sizeof buffer, c.whole, c.bytes, c.what);
  }
}

TEST_F(DoubleByteBoxes, InputRowsAndLabelsKeepWholeCharactersIn256Bytes) {
  OnWorker([] { QOR_OpenInputBox(0, 0, 2); });
  const std::wstring wide(200, L'\u3042');  // あ, 400 bytes
  const std::string ansi = AnsiBytes(wide);

  SetWindowTextW(InputBox.fields[1], wide.c_str());
  // The row's own buffer, guard-filled behind an empty value.
  OnWorker([] {
    std::memset(InputBox.texts[1].get(), Guard, InputTextSize);
    InputBox.texts[1][0] = '\0';
  });
  // Moving the focus to the other field commits the one that had it.
  OnWorker([] {
    SetFocus(InputBox.fields[1]);
    SetFocus(InputBox.fields[0]);
  });
  static unsigned char buffer[400];
  std::memset(buffer, Guard, sizeof buffer);
  OnWorker([] { std::memcpy(buffer, InputBox.texts[1].get(), InputTextSize); });
  ExpectCutWhole(buffer, InputTextSize, ansi, 254, "committed row");
  EXPECT_EQ(FromWorker<int>([] { return QOR_GetInputBoxInt(1); }), 0);

  // The label as the rename prompt reads it.
  SetWindowTextW(InputBox.labels[0], (L"a" + wide).c_str());
  SetWindowTextW(InputBox.labels[1], wide.c_str());
  struct Case {
    int row;
    std::string whole;
    size_t bytes;
  } cases[] = {{0, "a" + ansi, 255}, {1, ansi, 254}};
  for (const Case& c : cases) {
    std::memset(buffer, Guard, sizeof buffer);
    OnWorker([&] { GetInputLabelAnsi(c.row, reinterpret_cast<char*>(buffer), InputTextSize); });
    ExpectCutWhole(buffer, sizeof buffer, c.whole, c.bytes, "label");
  }
}

}  // namespace
