/*
 * Converts packed colours to and from several colour models in integer arithmetic, without shared
 * state. The forward conversions split a colour into bytes and take weighted sums in Weigh, or
 * compare the components for HSV. The YCrCb, YUV and YIQ inverses rebuild each component in
 * Component, whose clamping lets Pack join the bytes without overlap.
 */
#include "tools/colour_models.h"

#include <algorithm>

namespace {

// 16.16 fixed point, rounded by the half added, truncated toward zero.
int Weigh(const Rgb& c, int a, int b, int d) { return (a * c.r + b * c.g + d * c.b + 32768) / 65536; }

int ClampByte(int v) { return v < 0 ? 0 : v >= 255 ? 255 : v; }
int Component(int y, int terms) { return ClampByte((y * 65536 + terms + 32768) / 65536); }
int Pack(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

}  // namespace

Rgb SplitRgb(int colour) { return {(colour >> 16) & 255, (colour >> 8) & 255, colour & 255}; }

Hsv RgbToHsv(int colour) {
  const Rgb c = SplitRgb(colour);
  const int max = std::max(std::max(c.r, c.g), c.b);
  const int min = std::min(std::min(c.r, c.g), c.b);
  const int s = max - min;
  int h = 0;
  if (s != 0) {
    // B is tested as the minimum first, so a red with G = B gets hue 0 and never reaches the last
    // branch, which would give 360. Greys skip the chain, as s = 0 would divide by zero.
    if (max == c.r && min == c.b) h = 60 * (c.g - c.b) / s;
    else if (max == c.g && min == c.b) h = 60 * (c.g - c.r) / s + 60;
    else if (max == c.g && min == c.r) h = 60 * (c.b - c.r) / s + 120;
    else if (max == c.b && min == c.r) h = 60 * (c.b - c.g) / s + 180;
    else if (max == c.b && min == c.g) h = 60 * (c.r - c.g) / s + 240;
    else h = 60 * (c.r - c.b) / s + 300;  // max = R, min = G
  }
  return {h, s, max};
}

int HueOf(int colour) { return RgbToHsv(colour).h; }
int SaturationOf(int colour) { return RgbToHsv(colour).s; }
int ValueOf(int colour) { return RgbToHsv(colour).v; }

// The arguments run v, s, h, the reverse of Hsv. With v = 200, s = 100, h = 90, m and d are 100,
// giving (150, 200, 100), which RgbToHsv turns back into hue 90.
int HsvToRgb(int v, int s, int h) {
  const int m = std::max(v - s, 0);
  const int d = v - m;
  int r, g, b;
  if (h < 60) r = v, g = m + d * h / 60, b = m;
  else if (h < 120) r = m + d * (120 - h) / 60, g = v, b = m;
  else if (h < 180) r = m, g = v, b = m + d * (h - 120) / 60;
  else if (h < 240) r = m, g = m + d * (240 - h) / 60, b = v;
  else if (h < 300) r = m + d * (h - 240) / 60, g = m, b = v;
  else r = v, g = m, b = m + d * (360 - h) / 60;
  return (r << 16) + (g << 8) + b;  // unclamped, as the model defines
}

// The weights add up to 65536, so a grey keeps its exact value; each chroma row below adds up to
// 0, so a grey has no chroma.
int LuminanceOf(int colour) { return Weigh(SplitRgb(colour), 19595, 38470, 7471); }

YCrCb RgbToYCrCb(int colour) {
  const Rgb c = SplitRgb(colour);
  return {Weigh(c, 19595, 38470, 7471), Weigh(c, 32768, -27460, -5308), Weigh(c, -11076, -21692, 32768)};
}

Yuv RgbToYuv(int colour) {
  const Rgb c = SplitRgb(colour);
  return {Weigh(c, 19595, 38470, 7471), Weigh(c, -9634, -18940, 28574), Weigh(c, 40305, -33751, -6554)};
}

Yiq RgbToYiq(int colour) {
  const Rgb c = SplitRgb(colour);
  return {Weigh(c, 19595, 38470, 7471), Weigh(c, 39053, -18022, -21037), Weigh(c, 13533, -32565, 19032)};
}

// Rounding makes the round trip inexact: pure red becomes Y 76, Cr 128, Cb -42, which comes back
// as (255, 0, 2).
int YCrCbToRgb(int y, int cr, int cb) {
  return Pack(Component(y, 91881 * cr), Component(y, -46793 * cr - 22544 * cb), Component(y, 116130 * cb));
}

int YuvToRgb(int y, int u, int v) {
  return Pack(Component(y, 74711 * v), Component(y, -38076 * v - 25952 * u), Component(y, 132973 * u));
}

int YiqToRgb(int y, int i, int q) {
  return Pack(Component(y, 62187 * i + 42998 * q), Component(y, -17334 * i - 44872 * q),
              Component(y, -73859 * i + 118292 * q));
}
