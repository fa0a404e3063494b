#include "tools/flood_fill.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "qorlib.h"
#include "tools/pixel_vectors.h"
#include "tools/pixels.h"

namespace {

struct Seed {
  int x, y;
};

// The seeds still to visit, most recent on top. It grows by doubling and
// never throws: a failed growth is reported and the seed is not kept.
class SeedStack {
 public:
  explicit SeedStack(size_t limit) : limit_(limit) {}
  ~SeedStack() { std::free(items_); }
  SeedStack(const SeedStack&) = delete;
  SeedStack& operator=(const SeedStack&) = delete;

  bool Push(int x, int y) {
    if (count_ == capacity_ && !Grow()) return false;
    items_[count_++] = Seed{x, y};
    return true;
  }
  bool Pop(Seed& seed) {
    if (count_ == 0) return false;
    seed = items_[--count_];
    return true;
  }

 private:
  bool Grow() {
    if (capacity_ >= limit_) return false;
    size_t wanted = capacity_ ? capacity_ * 2 : 256;
    if (wanted > limit_) wanted = limit_;
    if (wanted > SIZE_MAX / sizeof(Seed)) return false;
    void* grown = std::realloc(items_, wanted * sizeof(Seed));
    if (!grown) return false;
    items_ = static_cast<Seed*>(grown);
    capacity_ = wanted;
    return true;
  }

  Seed* items_ = nullptr;
  size_t count_ = 0, capacity_ = 0, limit_;
};

// The first position in [x, end) whose pixel differs from t, or end: 64
// bytes at a time, then 16, then one pixel. With `paint`, the same columns
// of that row are painted on the way (a neighbour row is scanned while the
// run beside it is painted, in one pass).
template <typename Pixel>
inline int SkipEqual(const Pixel* row, int x, int end, Pixel t, Pixel* paint = nullptr, Pixel colour = 0) {
  constexpr int N = PixelLanes<Pixel>;
  const PixelVector<Pixel> tv = PixelVector<Pixel>{} + t, cv = PixelVector<Pixel>{} + colour;
  while (x + 4 * N <= end && !AnyBitSet((LoadPixels(row + x) ^ tv) | (LoadPixels(row + x + N) ^ tv) |
                                        (LoadPixels(row + x + 2 * N) ^ tv) | (LoadPixels(row + x + 3 * N) ^ tv))) {
    if (paint)
      for (int i = 0; i < 4; ++i) StorePixels(paint + x + i * N, cv);
    x += 4 * N;
  }
  while (x + N <= end && !AnyBitSet(LoadPixels(row + x) ^ tv)) {
    if (paint) StorePixels(paint + x, cv);
    x += N;
  }
  for (; x < end && row[x] == t; ++x)
    if (paint) paint[x] = colour;
  return x;
}

// The first position in [x, end) whose pixel equals t, or end.
template <typename Pixel>
inline int SkipDifferent(const Pixel* row, int x, int end, Pixel t) {
  constexpr int N = PixelLanes<Pixel>;
  const PixelVector<Pixel> tv = PixelVector<Pixel>{} + t;
  while (x + 4 * N <= end && !AnyBitSet((LoadPixels(row + x) == tv) | (LoadPixels(row + x + N) == tv) |
                                        (LoadPixels(row + x + 2 * N) == tv) | (LoadPixels(row + x + 3 * N) == tv)))
    x += 4 * N;
  while (x + N <= end && !AnyBitSet(LoadPixels(row + x) == tv)) x += N;
  while (x < end && row[x] != t) ++x;
  return x;
}

// A span of a row known not to hold the target: the last run painted.
// Painted pixels never hold the target again, so a walk passes it unread.
struct Span {
  int y = -1, left = 0, end = 0;
};

// The stretches of target pixels of a neighbour row (null when it lies
// outside the image) within [left, end), left to right: `next` is the first
// position of the current stretch (or end), `stretchEnd` one past the last
// stretch passed. Passing a stretch paints the run beside it up to there.
template <typename Pixel>
struct StretchWalk {
  const Pixel* row;
  int end;
  Pixel target;
  int skipLeft, skipEnd;  // no target pixels here
  int next, stretchEnd = 0;

  StretchWalk(const Pixel* r, int y, int left, int e, Pixel t, const Span& painted)
      : row(r), end(e), target(t), skipLeft(painted.y == y ? painted.left : 0),
        skipEnd(painted.y == y ? painted.end : 0) {
    next = row ? FirstTarget(left) : end;
  }
  // `run` is the run's row, painted up to `paintedEnd`.
  void Advance(Pixel* run, Pixel colour, int& paintedEnd) {
    int x = next;
    if (x > paintedEnd) {
      std::fill(run + paintedEnd, run + x, colour);
      paintedEnd = x;
    }
    if (x < paintedEnd) x = SkipEqual(row, x, paintedEnd, target);
    if (x == paintedEnd) x = paintedEnd = SkipEqual(row, x, end, target, run, colour);
    stretchEnd = x;
    next = FirstTarget(x);
  }
  int FirstTarget(int x) const {
    if (x < skipLeft) {
      const int stop = std::min(end, skipLeft);
      x = SkipDifferent(row, x, stop, target);
      if (x < stop) return x;
    }
    if (x < skipEnd) x = skipEnd;
    return x >= end ? end : SkipDifferent(row, x, end, target);
  }
};

// The scanline fill. Per run: reach left, run right while the pixels equal
// the target, seed every stretch of target pixels directly above and below
// (leftmost first, above before below at the same column), paint the run,
// then take the most recent seed that still holds the target. Painted pixels
// never equal the target, so every pixel is painted at most once, and
// painting the run while its neighbours are read changes nothing they show.
//
// Two facts spare reading pixels twice: the last painted run holds no target
// (for the walk over its row from the next run), and the stretch of the last
// seed pushed still holds the target when that seed is taken straight after
// (for the next run's scan to the right).
template <typename Pixel>
int Fill(Pixel* bits, size_t stride, int width, int height, int x, int y, Pixel target, Pixel colour,
         size_t maxSeeds) {
  SeedStack seeds(maxSeeds);
  Span painted;
  int knownEnd = x + 1;  // the run is known to hold the target from x up to here
  for (;;) {
    Pixel* row = bits + static_cast<size_t>(y) * stride;
    int left = x;
    while (left > 0 && row[left - 1] == target) --left;
    const int end = SkipEqual(row, knownEnd, width, target);

    StretchWalk<Pixel> up(y > 0 ? row - stride : nullptr, y - 1, left, end, target, painted);
    StretchWalk<Pixel> down(y + 1 < height ? row + stride : nullptr, y + 1, left, end, target, painted);
    bool pushed = false, complete = true;
    int lastStretchEnd = 0, paintedEnd = left;
    while (up.next < end || down.next < end) {
      const bool above = up.next <= down.next;
      StretchWalk<Pixel>& walk = above ? up : down;
      pushed = seeds.Push(walk.next, above ? y - 1 : y + 1);
      if (!pushed) complete = false;
      walk.Advance(row, colour, paintedEnd);
      lastStretchEnd = walk.stretchEnd;
    }
    std::fill(row + paintedEnd, row + end, colour);
    painted = Span{y, left, end};
    PenX = end - 1;
    PenY = y;
    if (!complete) return 1;

    Seed seed;
    bool lastPushed = pushed;
    for (;;) {
      if (!seeds.Pop(seed)) return 0;
      if (bits[static_cast<size_t>(seed.y) * stride + static_cast<size_t>(seed.x)] == target) break;
      lastPushed = false;
    }
    x = seed.x;
    y = seed.y;
    knownEnd = lastPushed ? lastStretchEnd : x + 1;
  }
}

}  // namespace

int FloodFillWithSeedLimit(int x, int y, size_t maxSeeds) {
  const qor_internal::PixelView v = qor_internal::CurrentView();
  // Tested on the bounds, not on the checked read's -1: a 32-bit word
  // 0xFFFFFFFF inside the image reads the same.
  if (!pixel_detail::Inside(v, x, y)) return 0;
  const int width = static_cast<int>(v.width), height = static_cast<int>(v.height);
  if (v.bits32) {
    const uint32_t target = static_cast<uint32_t>(GetPixelChecked(x, y));
    const uint32_t colour = static_cast<uint32_t>(DrawColour);
    if (target == colour) return 0;
    return Fill(v.bits32, v.width, width, height, x, y, target, colour, maxSeeds);
  }
  const uint8_t target = static_cast<uint8_t>(GetPixelChecked(x, y));
  const uint8_t colour = static_cast<uint8_t>(DrawColour);
  if (target == colour) return 0;
  return Fill(v.bits8, v.stride8, width, height, x, y, target, colour, maxSeeds);
}

int FloodFill(int x, int y) { return FloodFillWithSeedLimit(x, y, SIZE_MAX); }
