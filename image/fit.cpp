#include "image/fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Client extent at a zoom; 64-bit so that large images at large zooms cannot wrap.
int64_t Scaled(int size, int64_t zoom) { return int64_t{size} * zoom / 100; }
}  // namespace

int FitZoom(int width, int height, int zoom, const FitLimits& limits, FitResult* out) {
  const double w = width, h = height;
  double x = static_cast<double>(int64_t{width} * zoom) / 100.0;
  double y = static_cast<double>(int64_t{height} * zoom) / 100.0;
  if (x >= limits.maxWidth) x = limits.maxWidth;
  if (x < 1) x = 1;
  if (y >= limits.maxHeight) y = limits.maxHeight;
  if (y < 1) y = 1;
  int64_t z = static_cast<int64_t>(std::min(x * 100 / w, y * 100 / h));
  int64_t cw = Scaled(width, z), ch = Scaled(height, z);
  if (cw < limits.minWidth || ch < limits.minHeight) {
    const double a = limits.minWidth * 100.0 / w;
    const double b = limits.minHeight * 100.0 / h;
    z = static_cast<int64_t>(std::max(std::ceil(a), std::ceil(b)));  // >= 1: a least limit exceeds cw or ch
    cw = Scaled(width, z);
    ch = Scaled(height, z);
    if (cw > limits.maxWidth || ch > limits.maxHeight) return 2;
  }
  *out = {static_cast<int>(z), static_cast<int>(cw), static_cast<int>(ch)};
  return 0;
}
