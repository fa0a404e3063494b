// The pixel operations beyond the two of the public header, and the shared
// drawing state. All act on the current image through the same view as
// QOR_SetPixel / QOR_GetPixel, so each is one bounds test and one access.
#pragma once

#include <cstdint>

#include "qorlib.h"

// Drawing colours (0x00RRGGBB): figures and fills drawn from the image
// window, the built-in bitmap font, and TrueType text.
extern int DrawColour;
extern int qor_tc;
extern int qor_tttc;
// The pen and the colours above back to their start values.
void ResetDrawingState();

namespace pixel_detail {
inline bool Inside(const qor_internal::PixelView& v, int x, int y) {
  return static_cast<uint32_t>(x) < v.width && static_cast<uint32_t>(y) < v.height;
}
inline void Invert(const qor_internal::PixelView& v, int x, int y) {
  if (v.bits32)
    v.bits32[static_cast<uint32_t>(y) * v.width + static_cast<uint32_t>(x)] ^= 0x00FFFFFFu;
  else {
    using qor_internal::PixelIndex;
    auto& p = reinterpret_cast<PixelIndex*>(v.bits8)[static_cast<uint32_t>(y) * v.stride8 + static_cast<uint32_t>(x)];
    p = static_cast<PixelIndex>(static_cast<uint8_t>(~static_cast<uint8_t>(p)));
  }
}
}  // namespace pixel_detail

// As QOR_SetPixel, leaving the pen where it is.
inline void SetPixelKeepPen(int x, int y, int colour) { qor_internal::StorePixel(x, y, colour); }

// As QOR_GetPixel, but -1 outside the image.
inline int GetPixelChecked(int x, int y) {
  const qor_internal::PixelView& v = qor_internal::CurrentView();
  if (!pixel_detail::Inside(v, x, y)) return -1;
  return QOR_GetPixel(x, y);
}

// Inverts R, G and B (32-bit; the top byte is kept) or the index (8-bit).
// The pen moves to (x, y) even outside the image.
inline void XorPixel(int x, int y) {
  PenX = x;
  PenY = y;
  const qor_internal::PixelView& v = qor_internal::CurrentView();
  if (pixel_detail::Inside(v, x, y)) pixel_detail::Invert(v, x, y);
}

inline void XorPixelKeepPen(int x, int y) {
  const qor_internal::PixelView& v = qor_internal::CurrentView();
  if (pixel_detail::Inside(v, x, y)) pixel_detail::Invert(v, x, y);
}
