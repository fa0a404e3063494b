// The zoom an image window gets for its size, request and limits.
#include <gtest/gtest.h>

#include "image/fit.h"

namespace {

TEST(FitZoom, Table) {
  // A 1920 x 1080 screen with a 23-pixel caption, least client 120 x 27.
  const FitLimits screen{120, 27, 1920, 1080 - 23};
  const FitLimits free{1, 1, 2 * 1920, 2 * 1080};
  const struct { int w, h, zoom; const FitLimits& limits; int result, z, cw, ch; } cases[] = {
      {4000, 3000, 100, screen, 0, 35, 1400, 1050},  // lowered to fit the screen
      {10, 10, 100, screen, 0, 1200, 120, 120},      // raised to the least width
      {10, 10000, 100, screen, 2, 0, 0, 0},          // raised it is taller than the screen
      {320, 240, 100, screen, 0, 100, 320, 240},
      {320, 240, 10, screen, 0, 38, 121, 91},        // 10% would be 32 wide
      {4000, 3000, 0, screen, 0, 3, 120, 90},        // zoom 0: the least zoom that fits
      {4000, 3000, 0, free, 0, 1, 40, 30},
      {100, 100, -50, free, 0, 1, 1, 1},
      {1, 1, 100, free, 0, 100, 1, 1},
      {30000, 30000, 100, screen, 0, 3, 900, 900},
      {1, 1, 2000000000, screen, 0, 105700, 1057, 1057},  // no overflow in the products
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.zoom);
    FitResult r{-1, -1, -1};
    ASSERT_EQ(FitZoom(c.w, c.h, c.zoom, c.limits, &r), c.result);
    if (c.result != 0) {
      EXPECT_EQ(r.zoom, -1) << "untouched on failure";
      continue;
    }
    EXPECT_EQ(r.zoom, c.z);
    EXPECT_EQ(r.clientWidth, c.cw);
    EXPECT_EQ(r.clientHeight, c.ch);
  }
}

}  // namespace
