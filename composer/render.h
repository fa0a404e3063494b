// The two interlace renderers: they write the output image (slot 2) from the
// working image (slot 1), along the images' rows when both are 32-bit and
// the output has the size rendered, else through the framework's selection
// and pixel calls. Either way the pixels, the selection and the pen come out
// as the per-pixel steps leave them.
#pragma once

#include <array>
#include <climits>
#include <string>

#include "composer/composer_state.h"
#include "composer/frame_threads.h"
#include "qorlib.h"

// Truncation toward zero as the x86 conversion does it: NaN and values outside
// the int range give INT_MIN. Keeps odd pitches (huge, infinite) defined.
inline int TruncToInt(double x) {
  if (x > -2147483649.0 && x < 2147483648.0) return static_cast<int>(x);
  return INT_MIN;
}

// 1 while the slot holds a 32-bit image, whose rows QOR_GetImageRow32 gives.
inline bool IsImage32(int slot) { return QOR_GetImageRow32(slot, 0).pixels != nullptr; }

// The rows of a slot's 32-bit image, for the frame's threads; none for a free
// slot or an 8-bit image.
inline ImageRows RowsOf(int slot) {
  const QOR_Row32 first = QOR_GetImageRow32(slot, 0);
  if (!first.pixels) return {};
  return {first.pixels, first.width, QOR_GetImageHeight(slot)};
}

// The stages work on rows of their images rather than through a selection
// and a pixel call each; what those calls leave behind is then put in place
// once. Selecting `first` and then `second`, `pairs` times over, leaves the
// current image and the selection history (its last 8 entries) as the last
// four pairs alone do.
void ReplaySelectionPairs(int first, int second, long long pairs);
// Moves the pen to (x, y) of the current image as a pixel write there does,
// without changing the pixel.
void LeavePenAt(int x, int y);

// One output column d of the stable renderer, as its lens walk assigns it.
struct StableColumn {
  int d;         // column counter
  int v;         // view of the column
  int c;         // column within the stripe
  int width;     // widths[v]: one less than the columns the stripe gets
  double R;      // reference of the lens the column belongs to
  bool blend;    // first column after a boundary (never column 0)
  double f;      // part of the column that lies before that boundary
};

// The stable renderer's walk over columns, lens by lens: lenses start while
// the column counter is below `subpixels`, and each is walked to its end. It
// stops early where no later column could write a sub-pixel inside a row of
// `shownSubpixels` (the output image's; `subpixels` when not given).
class StableColumns {
 public:
  // With a `phase`, column d of the output is column d + phase of the walk,
  // which begins at its column 0 (so the grid moves left by the phase), and
  // the columns given begin at output column `first` (0 or less) or at the
  // walk's column 0, whichever comes later.
  StableColumns(double pitch, int viewNum, int subpixels, int firstWrittenOffset, int shownSubpixels = -1,
                long long phase = 0, long long first = 0);
  bool Next(StableColumn& out);

 private:
  bool Step(StableColumn& out);
  double P_, B_, R_, f_ = 0;
  int viewNum_, subpixels_, offset_, shown_;
  long long phase_, skip_, d_ = 0;
  int v_, c_ = 0, width_ = 0;
  bool blend_ = false, firstLens_ = true;
};

using StatusLines = std::array<std::string, 8>;

// The stable renderer's eight status lines, each ending in a newline.
StatusLines StableStatusLines(const ComposerState& s);

// Both renderers do nothing unless the working and the output image (slots
// 1 and 2) are in use. workWidth is the working image's width.
void RenderStable(const ComposerState& s, int workWidth);
void RenderBeta(const ComposerState& s);
