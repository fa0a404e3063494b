#include "tools/processing.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "tools/pixel_vectors.h"

namespace {

// Rows of an 8-bit view as plain bytes: these loops store nothing that a
// view or the selection could alias, so they need no qor_internal::PixelIndex.
uint8_t* Row8(const qor_internal::PixelView& v, unsigned long y) { return v.bits8 + y * v.stride8; }

int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 1, INT_MAX)); }

// Clockwise new (X, Y) = old (Y, height - 1 - X); counter-clockwise new
// (X, Y) = old (width - 1 - Y, X). One pixel at a time over the new image's
// columns [x0, x1) of rows [y0, y1).
template <typename Pixel>
void RotateSpan(const Pixel* from, int width, int height, Pixel* to, size_t toStride, QuarterTurn turn, int x0,
                int x1, int y0, int y1) {
  const ptrdiff_t step = turn == QuarterTurn::Clockwise ? -ptrdiff_t{width} : ptrdiff_t{width};
  for (int y = y0; y < y1; ++y) {
    Pixel* out = to + static_cast<size_t>(y) * toStride;
    const Pixel* in = turn == QuarterTurn::Clockwise ? from + static_cast<ptrdiff_t>(height - 1 - x0) * width + y
                                                     : from + static_cast<ptrdiff_t>(x0) * width + (width - 1 - y);
    for (int x = x0; x < x1; ++x, in += step) out[x] = *in;
  }
}

// Interleaving the lower or the upper halves of two block rows: lanes 0, N,
// 1, N + 1, ... (constant lane lists, which GCC and clang both take).
template <typename Pixel>
struct Interleave;
template <>
struct Interleave<uint32_t> {
  using V = PixelVector<uint32_t>;
  static V Low(V a, V b) { return __builtin_shufflevector(a, b, 0, 4, 1, 5); }
  static V High(V a, V b) { return __builtin_shufflevector(a, b, 2, 6, 3, 7); }
};
template <>
struct Interleave<uint8_t> {
  using V = PixelVector<uint8_t>;
  static V Low(V a, V b) {
    return __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  }
  static V High(V a, V b) {
    return __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  }
};

// Transposes an N x N block held as N row vectors: log2 N rounds of
// interleaving row i with row i + N / 2.
template <typename Pixel, int N>
void Transpose(PixelVector<Pixel> (&r)[N]) {
  using Vector = PixelVector<Pixel>;
  for (int round = 1; round < N; round *= 2) {
    Vector out[N];
    for (int i = 0; i < N / 2; ++i) {
      out[2 * i] = Interleave<Pixel>::Low(r[i], r[i + N / 2]);
      out[2 * i + 1] = Interleave<Pixel>::High(r[i], r[i + N / 2]);
    }
    for (int i = 0; i < N; ++i) r[i] = out[i];
  }
}

// An N x N block of the new image at (bx, by) from N source rows, turned in
// registers: the source rows become the block's columns.
template <typename Pixel>
void RotateBlock(const Pixel* from, int width, int height, Pixel* to, size_t toStride, QuarterTurn turn, int bx,
                 int by) {
  constexpr int N = PixelLanes<Pixel>;
  const bool clockwise = turn == QuarterTurn::Clockwise;
  PixelVector<Pixel> r[N];
  for (int i = 0; i < N; ++i)
    r[i] = LoadPixels(clockwise ? from + static_cast<ptrdiff_t>(height - 1 - bx - i) * width + by
                                : from + static_cast<ptrdiff_t>(bx + i) * width + (width - N - by));
  Transpose<Pixel, N>(r);
  // Clockwise, source column by + j becomes new row by + j; counter-clockwise
  // the source columns run the other way.
  for (int j = 0; j < N; ++j) StorePixels(to + static_cast<size_t>(by + j) * toStride + bx, r[clockwise ? j : N - 1 - j]);
}

// The turn in whole blocks, in square tiles of the new image so that each
// tile's band of source rows stays in the first-level cache while the tile
// is written; the columns and rows beyond the last whole block one by one.
template <typename Pixel>
void Rotate(const Pixel* from, int width, int height, Pixel* to, size_t toStride, QuarterTurn turn) {
  constexpr int N = PixelLanes<Pixel>, Tile = 128 / sizeof(Pixel);  // a tile row is 128 bytes
  const int blocksX = height / N * N, blocksY = width / N * N;  // the new image's size in whole blocks
  for (int y0 = 0; y0 < blocksY; y0 += Tile)
    for (int x0 = 0; x0 < blocksX; x0 += Tile) {
      const int y1 = std::min(y0 + Tile, blocksY), x1 = std::min(x0 + Tile, blocksX);
      for (int by = y0; by < y1; by += N)
        for (int bx = x0; bx < x1; bx += N) RotateBlock(from, width, height, to, toStride, turn, bx, by);
    }
  RotateSpan(from, width, height, to, toStride, turn, blocksX, height, 0, width);
  RotateSpan(from, width, height, to, toStride, turn, 0, blocksX, blocksY, width);
}

}  // namespace

void InvertPixels(const qor_internal::PixelView& v) {
  if (v.bits32) {
    uint32_t* p = v.bits32;
    const size_t n = size_t{v.width} * v.height;
    for (size_t i = 0; i < n; ++i) p[i] ^= 0x00FFFFFFu;
    return;
  }
  if (!v.bits8) return;
  for (unsigned long y = 0; y < v.height; ++y) {
    uint8_t* row = Row8(v, y);
    for (unsigned long x = 0; x < v.width; ++x) row[x] = static_cast<uint8_t>(~row[x]);
  }
}

void FlipPixelsHorizontally(const qor_internal::PixelView& v) {
  for (unsigned long y = 0; y < v.height; ++y) {
    if (v.bits32) {
      uint32_t* row = v.bits32 + y * v.width;
      std::reverse(row, row + v.width);
    } else if (v.bits8) {
      uint8_t* row = Row8(v, y);
      std::reverse(row, row + v.width);
    }
  }
}

void FlipPixelsVertically(const qor_internal::PixelView& v) {
  if (v.height < 2) return;
  for (unsigned long top = 0, bottom = v.height - 1; top < bottom; ++top, --bottom) {
    if (v.bits32) {
      uint32_t* a = v.bits32 + top * v.width;
      std::swap_ranges(a, a + v.width, v.bits32 + bottom * v.width);
    } else if (v.bits8) {
      uint8_t* a = Row8(v, top);
      std::swap_ranges(a, a + v.width, Row8(v, bottom));
    }
  }
}

int RotatePackedPixels(const void* packed, int bits, int width, int height, const qor_internal::PixelView& to,
                       QuarterTurn turn) {
  const bool fits = packed && width >= 1 && height >= 1 && to.width == static_cast<unsigned long>(height) &&
                    to.height == static_cast<unsigned long>(width) &&
                    (bits == 32 ? to.bits32 != nullptr : bits == 8 && to.bits8 && to.stride8 >= to.width);
  if (!fits) return 1;
  if (bits == 32)
    Rotate(static_cast<const uint32_t*>(packed), width, height, to.bits32, to.width, turn);
  else
    Rotate(static_cast<const uint8_t*>(packed), width, height, to.bits8, to.stride8, turn);
  return 0;
}

int RescaledLength(int length, int perMille) { return ClampToInt((int64_t{length} * perMille + 500) / 1000); }

ClipPlan PlanClip(int x0, int y0, int x1, int y1) {
  ClipPlan plan{};
  plan.width = ClampToInt(int64_t{x1} - x0 + 1);
  plan.height = ClampToInt(int64_t{y1} - y0 + 1);
  std::snprintf(plan.title, sizeof plan.title, "(%d,%d)-(%d,%d)", x0, y0, x1, y1);
  return plan;
}
