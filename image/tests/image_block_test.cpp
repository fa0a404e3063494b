/*
 * Checks the reading of a rectangle from the current image into a packed buffer, for 32-bit pixels
 * and 8-bit indices. A windowless image supplies known pixels, and the rectangles may lie partly
 * or wholly outside it. Positions outside read as zero, but with no current image the buffer is
 * not written.
 */
#include "image/image_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/slot_table.h"
#include "image/tests/windowless_image.h"

namespace {

// The slot table is shared by the whole process, so it is reset on both sides of a test; the last
// test relies on starting with no current image.
class ImageBlock : public ::testing::Test {
 protected:
  void SetUp() override { ResetImageSlotTable(); }
  void TearDown() override { ResetImageSlotTable(); }
};

TEST_F(ImageBlock, ThirtyTwoBitPositionsOutsideReadZero) {
  WindowlessImage image(32, 5, 3, 2);
  // No pixel is zero (the first is 0x010007), so a zero in the output can only mean a position
  // outside.
  for (int i = 0; i < 15; ++i) image.At(i % 5, i / 5) = 0x010000u * (i + 1) + 7u;
  struct Case { int x0, y0, w, h; };
  for (const Case c : {Case{0, 0, 5, 3}, Case{-2, -1, 9, 5}, Case{3, 2, 4, 3}, Case{-10, 0, 3, 2},
                       Case{7, 1, 2, 2}, Case{0, 3, 5, 1}, Case{-2147483647, -2147483647, 3, 2},
                       Case{2147483640, 2147483640, 4, 2}}) {
    std::vector<uint32_t> out(static_cast<size_t>(c.w * c.h), 0xDEADBEEFu);
    ReadImageBlock(out.data(), c.x0, c.y0, c.w, c.h);
    for (int j = 0; j < c.h; ++j)
      for (int i = 0; i < c.w; ++i) {
        // Widened to 64 bits because some cases start near the ends of the int range; the casts
        // back to int are reached only for positions inside the image.
        const int64_t x = int64_t{c.x0} + i, y = int64_t{c.y0} + j;
        const uint32_t expected = x >= 0 && x < 5 && y >= 0 && y < 3 ? image.Word(static_cast<int>(x), static_cast<int>(y)) : 0u;
        EXPECT_EQ(out[j * c.w + i], expected) << c.x0 << "," << c.y0 << " at " << i << "," << j;
      }
  }
}

TEST_F(ImageBlock, EightBitReadsAtThePaddedStrideIntoPackedRows) {
  // 5 pixels wide: rows are 8 bytes, the padding holds a marker that must not leak.
  WindowlessImage image(8, 5, 2);
  std::vector<uint8_t>& pixels = image.bytes;
  ASSERT_EQ(pixels.size(), 16u);
  std::fill(pixels.begin(), pixels.end(), 0xEE);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) pixels[y * 8 + x] = static_cast<uint8_t>(10 * y + x + 1);
  // The output rows are 7 bytes with no padding. Column -1, column 5 and row 2 lie outside the
  // image, and the 0x55 filling would show any byte left unwritten.
  std::vector<uint8_t> out(7 * 3, 0x55);
  ReadImageBlock(out.data(), -1, 0, 7, 3);
  const std::vector<uint8_t> expected = {0, 1,  2,  3,  4,  5,  0,   //
                                         0, 11, 12, 13, 14, 15, 0,   //
                                         0, 0,  0,  0,  0,  0,  0};
  EXPECT_EQ(out, expected);
}

TEST_F(ImageBlock, NoCurrentImageLeavesTheDestinationAlone) {
  std::vector<uint32_t> out(4, 0x12345678u);
  ReadImageBlock(out.data(), 0, 0, 2, 2);
  EXPECT_EQ(out, std::vector<uint32_t>(4, 0x12345678u));
}

}  // namespace
