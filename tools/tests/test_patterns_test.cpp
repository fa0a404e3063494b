// The six test patterns at their corners, centres and degenerate sizes.
#include <gtest/gtest.h>

#include <cstdint>

#include "image/slot_table.h"
#include "image/tests/windowless_image.h"
#include "tools/test_patterns.h"

namespace {

class TestPatterns : public ::testing::Test {
 protected:
  void SetUp() override { ResetImageSlotTable(); }
};

TEST_F(TestPatterns, RgbRunsFromBlueAtTheTopLeftToRedAndGreenAtTheBottomRight) {
  WindowlessImage img(32, 256, 256);
  DrawTestPattern(TestPattern::Rgb);
  EXPECT_EQ(img.Word(0, 0), 0x0000FFu);
  EXPECT_EQ(img.Word(255, 255), 0xFEFE01u);
  EXPECT_EQ(img.Word(255, 0), 0xFE0080u);
}

TEST_F(TestPatterns, At8BitsTheColourPatternsStoreTheBlueByte) {
  WindowlessImage img(8, 256, 256);
  DrawTestPattern(TestPattern::Rgb);
  EXPECT_EQ(img.bytes[0], 0xFF);
  EXPECT_EQ(img.bytes[255 * 256 + 255], 0x01);
}

TEST_F(TestPatterns, TheChromaPatternsAreBlackAtTheCentre) {
  for (TestPattern p : {TestPattern::YCrCb, TestPattern::Yuv, TestPattern::Yiq}) {
    SCOPED_TRACE(static_cast<int>(p));
    WindowlessImage img(32, 64, 48);
    DrawTestPattern(p);
    EXPECT_EQ(img.Word(32, 24), 0u);
    EXPECT_NE(img.Word(0, 0), 0u) << "brighter toward the corners";
  }
}

TEST_F(TestPatterns, HsvRunsFromWhiteThroughFullColourToBlackAndCopesWithOneRow) {
  // Column 0 has hue 0 (red). Height 5: n = 2.
  WindowlessImage tall(32, 360, 5);
  DrawTestPattern(TestPattern::Hsv);
  const uint32_t column[] = {0xFFFFFF, 0xFF8080, 0xFF0000, 0x800000, 0x000000};
  for (int y = 0; y < 5; ++y) EXPECT_EQ(tall.Word(0, y), column[y]) << "row " << y;
  EXPECT_EQ(tall.Word(180, 2), 0x00FFFAu) << "hue 179 across the middle";
  QOR_DetachImageBuffer(tall.slot);

  WindowlessImage flat(32, 360, 1, 1);  // n = 0: the one row keeps full value
  DrawTestPattern(TestPattern::Hsv);
  EXPECT_EQ(flat.Word(0, 0), 0xFF0000u);
}

TEST_F(TestPatterns, GreyRampsUpInTheUpperHalfAndDownInTheLower) {
  // Column greys 255x / 4: 0, 63, 127, 191.
  WindowlessImage square(8, 4, 4);
  DrawTestPattern(TestPattern::Grey);
  const uint8_t up[] = {0, 63, 127, 191}, down[] = {255, 192, 128, 64};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(square.bytes[y * 4 + x], y < 2 ? up[x] : down[x]) << x << "," << y;
  QOR_DetachImageBuffer(square.slot);

  WindowlessImage line(32, 4, 1, 1);  // the lower ramp's line overwrites the upper one
  DrawTestPattern(TestPattern::Grey);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(line.Word(x, 0), down[x] * 0x010101u) << x;
}

TEST_F(TestPatterns, NothingIsDrawnWithoutACurrentImage) {
  WindowlessImage img(32, 4, 4);
  QOR_DetachImageBuffer(img.slot);  // the current slot is now free
  for (TestPattern p : {TestPattern::Rgb, TestPattern::Hsv, TestPattern::YCrCb, TestPattern::Yuv,
                        TestPattern::Yiq, TestPattern::Grey})
    DrawTestPattern(p);
  EXPECT_EQ(img.Lit(), PixelSet{});
}

}  // namespace
