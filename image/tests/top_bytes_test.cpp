/*
 * Runs ClearTopBytes on rectangles inside, across and outside a 4 x 3 image and compares every
 * word with a plain per-pixel test, so that a write outside the rectangle shows as well.
 */
#include "image/top_bytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(TopBytes, ClearsOnlyTheRectangleWithinTheImage) {
  const struct { int x, y, w, h; } cases[] = {
      {1, 1, 2, 1}, {-3, -2, 5, 4}, {3, 1, 10, 10}, {0, 0, 4, 3}, {4, 0, 2, 2}, {0, 3, 4, 1},
      {-5, 0, 3, 3}, {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> image(4 * 3, 0xAB123456u);
    ClearTopBytes(image.data(), 4, 3, c.x, c.y, c.w, c.h);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        // The sums are 64-bit because INT_MAX - 1 + INT_MAX overflows an int.
        const bool inside = x >= c.x && int64_t{x} < int64_t{c.x} + c.w && y >= c.y && int64_t{y} < int64_t{c.y} + c.h;
        EXPECT_EQ(image[y * 4 + x], inside ? 0x00123456u : 0xAB123456u) << c.x << "," << c.y << " at " << x << "," << y;
      }
  }
}

}  // namespace
