// Whole-image operations of the image window's "Process..." menu and of
// "Clipping", on a pixel view (qor_internal::SlotViews[slot].pixels). They work in
// place on rows and touch only the pixels: 8-bit row padding is left alone.
#pragma once

#include <cstddef>

#include "qorlib.h"

// R, G and B of every 32-bit pixel become 255 minus their value (the top byte
// is kept, as the pixel XOR does); an 8-bit index i becomes 255 - i.
void InvertPixels(const qor_internal::PixelView& view);
// The pixel at (x, y) takes the value that was at (width - 1 - x, y).
void FlipPixelsHorizontally(const qor_internal::PixelView& view);
// The pixel at (x, y) takes the value that was at (x, height - 1 - y).
void FlipPixelsVertically(const qor_internal::PixelView& view);

enum class QuarterTurn { Clockwise, CounterClockwise };
// Writes a packed copy of a width x height image (32-bit words or bytes, rows
// of `width` elements, as ReadImageBlock gives it) into `to`, turned a quarter:
// clockwise new (X, Y) = old (Y, height - 1 - X), counter-clockwise new (X, Y)
// = old (width - 1 - Y, X). `to` must be height pixels wide, width pixels high
// and of the same depth as the copy (`bits`): 0; 1 it is not, and nothing is
// written.
int RotatePackedPixels(const void* packed, int bits, int width, int height, const qor_internal::PixelView& to,
                       QuarterTurn turn);

// One side of a rescaled image: (length * perMille + 500) / 1000, rounded half
// up, never below 1 (and never beyond what an int holds).
int RescaledLength(int length, int perMille);

// The image a clip of the sorted corners (x0, y0)-(x1, y1) makes: its size and
// its title "(x0,y0)-(x1,y1)".
struct ClipPlan {
  int width;
  int height;
  char title[64];
};
ClipPlan PlanClip(int x0, int y0, int x1, int y1);
