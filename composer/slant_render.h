// The any-slant renderer: a lens sheet whose lenses move `slant` sub-pixel
// columns to the right per row down (0 for vertical lenses), at sub-pixel or
// whole-pixel grain. For output row y and unit k (a sub-pixel, or a pixel at
// pixel grain):
//
//   u = k - slant * y + phase           (pixel grain: k + 0.5 - slant / 3 * y + phase)
//   t = u / pitch - floor(u / pitch)    the place within its lens, in [0, 1)
//   v = floor(t * views)                the view, left to right within a lens
//
// and the unit shows channel q mod 3 of the working pixel at column
// v * viewWidth + q of working row y, for each of its sub-pixels q. With
// anti-aliasing a unit [u, u + 1) that stripe boundaries cut mixes the
// views it covers, each weighted by its part of the unit. Every pixel is
// written. Rows are independent: any ranges of rows may render at once on
// different threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "composer/composer_state.h"

struct SlantGrid {
  double slant = 1;      // sub-pixel columns per row
  double phase = 0;      // units the grid is moved left by
  double pitch = 17.33;  // units per lens
  int views = 2;
  bool pixelGrain = false;
  bool aa = true;
  // Added to the output's column (in pixels) and row before the formula:
  // the output's place on the screen while the grid is locked to it, else 0.
  long long originX = 0, originY = 0;
};

// The working image as rows. Without maps it is an image of its own; with
// them it is read through a source picture: working pixel (K, y) is source
// pixel (columnMap[K], rowMap[y]), black where a map gives -1, so that a
// large print needs no working image.
struct WorkingRows {
  const uint32_t* pixels = nullptr;  // row 0
  ptrdiff_t stride = 0;              // pixels from one row to the next
  int width = 0, height = 0;         // of the working image
  int viewWidth = 0;                 // columns of one view
  const int32_t* columnMap = nullptr;
  const int32_t* rowMap = nullptr;
};

struct OutputRows {
  uint32_t* pixels = nullptr;
  ptrdiff_t stride = 0;
  int width = 0, height = 0;
};

// Renders output rows [y0, y1) (clipped to the output). Shares nothing
// between calls.
void RenderSlantRows(const SlantGrid& grid, const WorkingRows& work, const OutputRows& out, int y0, int y1);
// The same, the rows shared over the frame threads.
void ShareSlantRows(const SlantGrid& grid, const WorkingRows& work, const OutputRows& out, int y0, int y1);

// The grid the composer's parameters give, unlocked.
SlantGrid SlantGridOf(const ComposerState& s);

// Renders slot 2 from slot 1 with the composer's parameters (and its screen
// origin while locked), leaving slot 2 current; nothing when either image
// is missing or not 32-bit.
void RenderSlant(const ComposerState& s);

// The status lines of the any-slant renderer, each ending in a newline.
std::vector<std::string> SlantStatusLines(const ComposerState& s);
