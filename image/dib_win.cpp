/*
 * Describes top-down bitmaps and creates GDI sections from them.
 */
#include "image/dib_win.h"

#include <cstring>

TopDownDibInfo DescribeTopDownDib(int bits, int width, int height, const uint32_t* colours) {
  TopDownDibInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;  // top-down rows
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bits);
  info.header.biCompression = BI_RGB;
  if (colours) {
    // Copies all 256 entries at either depth, so `colours` must never be shorter.
    std::memcpy(info.colours, colours, sizeof info.colours);
  } else {
    for (int i = 0; i < 256; ++i) {
      const BYTE v = static_cast<BYTE>(i);
      info.colours[i] = RGBQUAD{v, v, v, 0};
    }
  }
  return info;
}

HBITMAP CreateTopDownDib(TopDownDibInfo& info, void** pixels) {
  *pixels = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, pixels, nullptr, 0);
  // Success needs both handle and pixel address; a handle alone is deleted, leaving the caller
  // nothing to release.
  if (dib && *pixels) return dib;
  if (dib) DeleteObject(dib);
  *pixels = nullptr;
  return nullptr;
}
