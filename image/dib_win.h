// Top-down DIB sections: the pixel stores of image slots, of windowless
// images and of pictures on their way to an encoder.
#pragma once

#include <windows.h>

#include <cstdint>

// A DIB's header and its colour table, as CreateDIBSection and GDI+ read them.
struct TopDownDibInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
  BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }
};
static_assert(sizeof(TopDownDibInfo) == 1064);

// The header of a top-down, uncompressed DIB of 8 or 32 bits per pixel. Its
// colour table is `colours` (256 words 0x00RRGGBB, blue in the low byte), or
// a grey ramp when null.
TopDownDibInfo DescribeTopDownDib(int bits, int width, int height, const uint32_t* colours = nullptr);

// A DIB section for the description, its pixels in *pixels; null (and
// *pixels null) when it cannot be made.
HBITMAP CreateTopDownDib(TopDownDibInfo& info, void** pixels);
