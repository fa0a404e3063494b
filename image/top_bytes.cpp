/*
 * Clips the rectangle first, then masks row by row, leaving the colour bytes alone.
 */
#include "image/top_bytes.h"

#include <algorithm>

void ClearTopBytes(uint32_t* pixels, int width, int height, int x, int y, int w, int h) {
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  // In 64 bits, as x + w can pass INT_MAX. Without overlap a loop's end is not above its start,
  // and nothing is written.
  const int64_t x1 = std::min<int64_t>(int64_t{x} + w, width);
  const int64_t y1 = std::min<int64_t>(int64_t{y} + h, height);
  for (int64_t row = y0; row < y1; ++row) {
    uint32_t* p = pixels + row * width;
    for (int64_t col = x0; col < x1; ++col) p[col] &= 0x00FFFFFFu;
  }
}
