/*
 * Draws lines, boxes and circles by integer error-term walks that hand pixels or horizontal spans
 * to a callable, so plain and XOR figures share their geometry. Boxes are put together from lines
 * and discs from spans. Lines set the pen to their end point and plot without moving it, while
 * circle outlines move it with each pixel.
 */
#include "tools/primitives.h"

#include <utility>

#include "tools/pixels.h"

namespace {

// The one line walk behind DrawLine and XorLine. It always runs left to
// right, so A to B sets the same pixels as B to A.
template <typename Plot>
inline void WalkLine(int x0, int y0, int x1, int y1, Plot plot) {
  if (x0 == x1) {
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y) plot(x0, y);
    return;
  }
  if (y0 == y1) {
    if (x0 > x1) std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x) plot(x, y0);
    return;
  }
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int dx = x1 - x0;
  const int step = y0 < y1 ? 1 : -1;
  const int dy = (y1 - y0) * step;
  int x = x0, y = y0;
  plot(x, y);
  if (dx >= dy) {
    // e counts down to the next step in y and starts at half to centre the steps: (0,0) to (4,2)
    // starts with e = 2 and plots (0,0), (1,1), (2,1), (3,2), (4,2).
    int e = (dx + 1) / 2;
    while (x != x1) {
      e -= dy;
      ++x;
      if (e <= 0) {
        e += dx;
        y += step;
      }
      plot(x, y);
    }
  } else {
    int e = (dy + 1) / 2;
    while (y != y1) {
      e -= dx;
      y += step;
      if (e <= 0) {
        e += dy;
        ++x;
      }
      plot(x, y);
    }
  }
}

void SortCorners(int& left, int& top, int& right, int& bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

// The midpoint walk over one octant, mirrored eight ways; axis and diagonal
// points are plotted once.
template <typename Plot>
void WalkCircle(int cx, int cy, int r, Plot plot) {
  int u = r, v = 0, d = r;
  // 5/7 is just above 1/sqrt(2), where the octant meets its diagonal; v <= u ends the walk if that
  // comes first.
  const int limit = 5 * r / 7;
  do {
    plot(cx - v, cy + u);
    plot(cx + v, cy - u);
    // On an axis or a diagonal the mirror points coincide in pairs, and plotting both would cancel
    // under XOR.
    if (v != 0 && v != u) {
      plot(cx + v, cy + u);
      plot(cx - v, cy - u);
      plot(cx + u, cy - v);
      plot(cx - u, cy + v);
    }
    plot(cx + u, cy + v);
    plot(cx - u, cy - v);
    d -= 2 * v + 1;
    if (d <= 0) {
      d += 2 * u - 2;
      --u;
    }
    ++v;
  } while (v <= limit && v <= u);
}

// The same walk as horizontal spans covering each row of the outline from
// its leftmost to its rightmost pixel, each pixel once for r >= 1.
template <typename Span>
void WalkDisc(int cx, int cy, int r, Span span) {
  int u = r, v = 0, d = r, k = 0;
  const int limit = 5 * r / 7;
  bool uChanged;
  do {
    uChanged = false;
    if (u != v) {
      span(cx - u, cx + u, cy + v);
      if (v != 0) span(cx - u, cx + u, cy - v);
    }
    d -= k + 1;
    if (d <= 0) {
      // Row u is emitted only when u is about to drop, because v is then at its widest there; an
      // earlier span would repeat the row.
      span(cx - v, cx + v, cy + u);
      span(cx - v, cx + v, cy - u);
      d += 2 * u - 2;
      --u;
      uChanged = true;
    }
    k += 2;
    ++v;
  } while (v <= limit && v <= u);
  --v;
  // If the last step left u alone, rows cy + u and cy - u are still owed, at the last v used.
  if (!uChanged) {
    span(cx - v, cx + v, cy + u);
    span(cx - v, cx + v, cy - u);
  }
}

}  // namespace

void DrawLine(int colour, int x0, int y0, int x1, int y1) {
  // The pen takes the caller's end point here, since the walk may swap the ends.
  PenX = x1;
  PenY = y1;
  WalkLine(x0, y0, x1, y1, [colour](int x, int y) { SetPixelKeepPen(x, y, colour); });
}

void XorLine(int x0, int y0, int x1, int y1) {
  PenX = x1;
  PenY = y1;
  WalkLine(x0, y0, x1, y1, [](int x, int y) { XorPixelKeepPen(x, y); });
}

void DrawBox(int x0, int y0, int x1, int y1) {
  const int c = DrawColour;
  DrawLine(c, x0, y0, x1, y0);
  DrawLine(c, x1, y0, x1, y1);
  DrawLine(c, x1, y1, x0, y1);
  DrawLine(c, x0, y1, x0, y0);
}

void XorBox(int xa, int ya, int xb, int yb) {
  SortCorners(xa, ya, xb, yb);
  XorLine(xa, ya, xb, ya);
  if (yb != ya) XorLine(xa, yb, xb, yb);
  // The horizontal lines have already inverted the corners, so the sides stay one row inside them:
  // a box over rows 2 to 5 gets sides over rows 3 to 4.
  if (yb - ya > 1) {
    XorLine(xa, ya + 1, xa, yb - 1);
    XorLine(xb, ya + 1, xb, yb - 1);
  }
}

void FillBox(int xa, int ya, int xb, int yb, int outline, int fill) {
  SortCorners(xa, ya, xb, yb);
  DrawLine(outline, xa, ya, xb, ya);
  DrawLine(outline, xb, ya, xb, yb);
  DrawLine(outline, xb, yb, xa, yb);
  DrawLine(outline, xa, yb, xa, ya);
  // An interior needs at least three columns and three rows; columns 4 to 6 leave just column 5 to
  // fill.
  if (xb - xa >= 2 && yb - ya >= 2)
    for (int y = ya + 1; y <= yb - 1; ++y) DrawLine(fill, xa + 1, y, xb - 1, y);
}

void XorFillBox(int xa, int ya, int xb, int yb) {
  SortCorners(xa, ya, xb, yb);
  for (int y = ya; y <= yb; ++y) XorLine(xa, y, xb, y);
}

void DrawCircle(int colour, int cx, int cy, int r) {
  WalkCircle(cx, cy, r, [colour](int x, int y) { QOR_SetPixel(x, y, colour); });
}

void XorCircle(int cx, int cy, int r) {
  WalkCircle(cx, cy, r, [](int x, int y) { XorPixel(x, y); });
}

void FillCircle(int cx, int cy, int r) {
  const int c = DrawColour;
  WalkDisc(cx, cy, r, [c](int left, int right, int y) { DrawLine(c, left, y, right, y); });
  DrawCircle(c, cx, cy, r);
}

void XorFillCircle(int cx, int cy, int r) {
  WalkDisc(cx, cy, r, [](int left, int right, int y) { XorLine(left, y, right, y); });
}
