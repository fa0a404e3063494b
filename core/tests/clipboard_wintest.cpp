// The clipboard helper against Wine's real clipboard. The clipboard is one
// for the whole display, so these suites are Isolated.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/tests/clipboard_support.h"
#include "core/clipboard_win.h"
#include "core/tests/framework_fixture.h"

namespace {

class ClipboardHelperIsolated : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RunsIsolated()) GTEST_SKIP() << NotIsolated;
    ASSERT_TRUE(SetClipboardTextForTest("what the user had"));
  }
};

TEST_F(ClipboardHelperIsolated, TextAndPictureBlocksArriveAsGiven) {
  EXPECT_EQ(PutClipboardText("line 1\nline 2", 13), ClipboardOk);
  EXPECT_EQ(ClipboardTextForTest(), "line 1\nline 2");
  // Only the given length counts: the rest of the source is not copied.
  EXPECT_EQ(PutClipboardText("abcdef", 3), ClipboardOk);
  EXPECT_EQ(ClipboardTextForTest(), "abc");

  // A 2 x 1 32-bit DIB, blue then red.
  std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + 8);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  header.biHeight = 1;
  header.biPlanes = 1;
  header.biBitCount = 32;
  std::memcpy(dib.data(), &header, sizeof header);
  const uint32_t pixels[2] = {0x000000FF, 0x00FF0000};
  std::memcpy(dib.data() + sizeof header, pixels, sizeof pixels);
  EXPECT_EQ(PutClipboardBlock(CF_DIB, dib.size(),
                              [&](void* block) {
                                std::memcpy(block, dib.data(), dib.size());
                                return true;
                              }),
            ClipboardOk);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_DIB);
  ASSERT_TRUE(data);
  ASSERT_GE(GlobalSize(data), dib.size());
  EXPECT_EQ(std::memcmp(GlobalLock(data), dib.data(), dib.size()), 0);
  GlobalUnlock(data);
  CloseClipboard();
}

TEST_F(ClipboardHelperIsolated, EachFailureIsReportedApartAndLeavesTheClipboardAsItWas) {
  {
    ClipboardHolder holder(400);  // longer than the helper retries
    ASSERT_TRUE(holder.opened());
    EXPECT_EQ(PutClipboardText("lost", 4), ClipboardBusy);
  }
  EXPECT_EQ(ClipboardTextForTest(), "what the user had");

  // More than a 32-bit process can allocate in one block.
  EXPECT_EQ(PutClipboardBlock(CF_TEXT, size_t{0xFFF00000u}, [](void*) { return true; }),
            ClipboardNoMemory);
  EXPECT_EQ(ClipboardTextForTest(), "what the user had");

  bool called = false;
  EXPECT_EQ(PutClipboardBlock(CF_TEXT, 16,
                              [&](void*) {
                                called = true;
                                return false;
                              }),
            ClipboardFillFailed);
  EXPECT_TRUE(called);
  EXPECT_EQ(ClipboardTextForTest(), "what the user had");

  // A block the platform refuses (format 0) is reported apart; by then the
  // clipboard has been emptied.
  EXPECT_EQ(PutClipboardBlock(0, 8, [](void*) { return true; }), ClipboardSetFailed);
}

TEST_F(ClipboardHelperIsolated, ABriefHoldByAnotherThreadIsWaitedOut) {
  {
    ClipboardHolder holder(30);
    ASSERT_TRUE(holder.opened());
    EXPECT_EQ(PutClipboardText("after the wait", 14), ClipboardOk);
  }
  EXPECT_EQ(ClipboardTextForTest(), "after the wait");

  ClipboardHolder holder(30);
  ScopedClipboard reader;
  EXPECT_TRUE(reader.open());
}

}  // namespace
