/*
 * Turns one pixel's position and value into multi-line text, passing a 32-bit colour through the
 * colour model conversions.
 */
#include "tools/pixel_readout.h"

#include <cstdio>

#include "tools/colour_models.h"

void FormatPixelReadout(char* out, size_t capacity, int x, int y, int bits, int value) {
  if (capacity == 0) return;
  if (bits != 32) {
    // Every depth but 32 lands here; the mask keeps the low byte, so a value of -1 prints as 255.
    std::snprintf(out, capacity, "(X,Y)=(%d,%d)\n(Luminance)=(%d)\n\n", x, y, value & 0xFF);
    return;
  }
  const Rgb c = SplitRgb(value);
  const Hsv h = RgbToHsv(value);
  const YCrCb ycc = RgbToYCrCb(value);
  const Yuv yuv = RgbToYuv(value);
  const Yiq yiq = RgbToYiq(value);
  std::snprintf(out, capacity,
                "(X,Y)=(%d,%d)\n(R,G,B)=(%d,%d,%d)\n(H,S,V)=(%d,%d,%d)\n(Y,Cr,Cb)=(%d,%d,%d)\n"
                "(Y,u,v)=(%d,%d,%d)\n(Y,I,Q)=(%d,%d,%d)\n\n",
                x, y, c.r, c.g, c.b, h.h, h.s, h.v, ycc.y, ycc.cr, ycc.cb, yuv.y, yuv.u, yuv.v, yiq.y,
                yiq.i, yiq.q);
}
