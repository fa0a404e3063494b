// The six test patterns at their corners, centres and degenerate sizes.
#include <gtest/gtest.h>

#include <cstdint>

#include "image/slot_table.h"
#include "image/tests/windowless_image.h"
#include "tools/test_patterns.h"

namespace {

// Draws each pattern into an in-memory image and compares chosen pixels with colours worked out by
// hand. DrawTestPattern takes only the pattern, so its target is the current slot and the image
// must be attached first. Sizes of one row cover the cases where half the height is 0 or both
// halves fall on the same line.
class TestPatterns : public ::testing::Test {
 protected:
  void SetUp() override { ResetImageSlotTable(); }
};

TEST_F(TestPatterns, RgbRunsFromBlueAtTheTopLeftToRedAndGreenAtTheBottomRight) {
  WindowlessImage img(32, 256, 256);
  DrawTestPattern(TestPattern::Rgb);
  EXPECT_EQ(img.Word(0, 0), 0x0000FFu);
  EXPECT_EQ(img.Word(255, 255), 0xFEFE01u);
  // Red grows with x and green with y, while blue falls along both: 0xFF at the top left, 0x80
  // here and 0x01 at the bottom right.
  EXPECT_EQ(img.Word(255, 0), 0xFE0080u);
}

TEST_F(TestPatterns, At8BitsTheColourPatternsStoreTheBlueByte) {
  WindowlessImage img(8, 256, 256);
  DrawTestPattern(TestPattern::Rgb);
  EXPECT_EQ(img.bytes[0], 0xFF);
  EXPECT_EQ(img.bytes[255 * 256 + 255], 0x01);
}

// Worked out by hand from the pattern's a, b and luma and the inverse
// transforms, at points right of, above, left-below, right-below and
// left-above the centre of a 64 x 48 image, so that a swapped axis or a
// flipped sign of either chroma gives other colours.
TEST_F(TestPatterns, TheChromaPatternsAreBlackAtTheCentreAndTintedByPosition) {
  constexpr int points[][2] = {{32, 24}, {40, 24}, {32, 18}, {24, 30}, {44, 30}, {20, 16}};
  const struct {
    TestPattern pattern;
    uint32_t colours[6];
  } cases[] = {
      {TestPattern::YCrCb, {0x000000, 0x453A7C, 0x702F45, 0x37832B, 0x5283D0, 0xC77E39}},
      {TestPattern::Yuv, {0x000000, 0x453984, 0x683345, 0x3F8023, 0x5A7CDC, 0xBC862D}},
      {TestPattern::Yiq, {0x000000, 0x59307D, 0x623D22, 0x307F4D, 0x7E65F5, 0x95A108}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pattern));
    WindowlessImage img(32, 64, 48);
    DrawTestPattern(c.pattern);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(img.Word(points[i][0], points[i][1]), c.colours[i]) << points[i][0] << "," << points[i][1];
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
