// The text of the "Pixel" readout.
#pragma once

#include <cstddef>

constexpr size_t PixelReadoutCapacity = 256;

// The readout of `value` read at (x, y) of an image of `bits` depth: the
// position, then for 32 bits the colour in RGB, HSV, YCrCb, Yuv and YIQ
// (chroma signed, without offset), for 8 bits the pixel byte itself (the
// index, not its palette colour); a blank line ends it. Always terminated.
void FormatPixelReadout(char* out, size_t capacity, int x, int y, int bits, int value);
