#include "tools/test_patterns.h"

#include <cmath>
#include <cstdint>

#include "qorlib.h"
#include "tools/colour_models.h"
#include "tools/primitives.h"

namespace {

// n * scale / d with the product in 64 bits, truncated toward zero.
int Scaled(int64_t n, int scale, int64_t d) { return static_cast<int>(n * scale / d); }

template <typename Colour>
void EachPixel(int width, int height, Colour colour) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) QOR_SetPixel(x, y, colour(x, y));
}

// Red grows to the right, green downward, blue fades toward the bottom right.
void RgbPattern(int w, int h) {
  EachPixel(w, h, [w, h](int x, int y) {
    const int r = Scaled(x, 255, w), g = Scaled(y, 255, h);
    const int b = 255 - Scaled(int64_t{x} + y, 255, int64_t{w} + h);
    return r << 16 | g << 8 | b;
  });
}

// White at the top, full colours across the middle, black at the bottom.
// An image one pixel high has no upper rows and no divisor for the lower
// ones: its row keeps full value.
void HsvPattern(int w, int h) {
  const int n = h / 2;
  EachPixel(w, h, [w, n](int x, int y) {
    const int hue = Scaled(x, 359, w);
    if (y < n) return HsvToRgb(255, Scaled(y, 255, n), hue);
    return HsvToRgb(n ? 255 - Scaled(y - n, 255, n) : 255, 255, hue);
  });
}

// Black at the centre, brighter outward; a grows to the right, b downward.
template <typename Convert>
void ChromaPattern(int w, int h, Convert convert) {
  EachPixel(w, h, [w, h, convert](int x, int y) {
    const int a = Scaled(x - w / 2, 255, w), b = Scaled(y - h / 2, 255, h);
    const int luma = static_cast<int>(std::floor(std::sqrt(5.0 * a * a + 5.0 * b * b)));
    return convert(luma, a, b);
  });
}

// Per column a ramp from black down to the middle and one from white below it.
void GreyPattern(int w, int h) {
  for (int x = 0; x < w; ++x) {
    const int d = Scaled(x, 255, w);
    DrawLine(d * 0x010101, x, 0, x, h / 2 - 1);
    DrawLine((255 - d) * 0x010101, x, h / 2, x, h - 1);
  }
}

}  // namespace

void DrawTestPattern(TestPattern pattern) {
  const qor_internal::PixelView& v = qor_internal::CurrentView();
  const int w = static_cast<int>(v.width), h = static_cast<int>(v.height);
  if (w < 1 || h < 1) return;
  switch (pattern) {
    case TestPattern::Rgb: RgbPattern(w, h); break;
    case TestPattern::Hsv: HsvPattern(w, h); break;
    case TestPattern::YCrCb: ChromaPattern(w, h, [](int y, int a, int b) { return YCrCbToRgb(y, -b, a); }); break;
    case TestPattern::Yuv: ChromaPattern(w, h, [](int y, int a, int b) { return YuvToRgb(y, a, -b); }); break;
    case TestPattern::Yiq: ChromaPattern(w, h, [](int y, int a, int b) { return YiqToRgb(y, -b, a); }); break;
    case TestPattern::Grey: GreyPattern(w, h); break;
  }
}
