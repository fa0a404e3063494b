#include "composer/slant_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "composer/frame_threads.h"
#include "qorlib.h"

namespace {

// floor() exactly, without the library call it is on a plain x86 target.
inline double Floor(double x) {
  if (!(std::fabs(x) < 4503599627370496.0)) return std::floor(x);  // 2^52: already whole, or NaN
  const double t = static_cast<double>(static_cast<long long>(x));
  return t > x ? t - 1 : t;
}

// A stripe of the grid: the lens (floor(u / pitch)) and the view within it.
// Along a row both grow with u, so equal stripes at two units mean the same
// stripe at every unit between them.
struct Stripe {
  double lens;
  int view;
  bool operator==(const Stripe&) const = default;
};

// One row's formula. Every value comes from the unit's place alone (the
// output's origin added first), so a locked grid gives the same stripes at
// a screen place wherever the output stands.
struct RowFormula {
  double start;    // 0.5 for a pixel's centre, 0 for a unit's left edge
  double rowTerm;  // slant * y, in units
  double phase, pitch;
  int views;
  long long origin;  // units added to k

  double U(long long k) const { return (static_cast<double>(k + origin) + start) - rowTerm + phase; }
  Stripe At(long long k, double* t = nullptr) const {
    const double x = U(k) / pitch;
    const double lens = Floor(x);
    const double place = x - lens;
    if (t) *t = place;
    // A place just below 1 may round to 1: it is the lens's last view.
    return {lens, std::clamp(static_cast<int>(Floor(place * views)), 0, views - 1)};
  }
  // The last unit from k0 up to `last` in k0's stripe s, whose place in
  // its lens is t; `next` and `nextT` are the stripe and place of the unit
  // after it (when there is one). The guess from the stripe's end is off by
  // one at most; stepping makes it exact.
  long long RunEnd(long long k0, Stripe s, double t, long long last, Stripe& next, double& nextT, double& endT) const {
    const double left = ((s.view + 1.0) / views - t) * pitch;  // u from k0 to the stripe's end
    long long e = k0 + static_cast<long long>(std::min<double>(std::max(0.0, -Floor(-left) - 1), static_cast<double>(last - k0)));
    double placeAt = 0;
    if (const Stripe at = At(e, &placeAt); at == s) {
      while (e < last) {
        double placeAfter = 0;
        const Stripe after = At(e + 1, &placeAfter);
        if (!(after == s)) {
          next = after;
          nextT = placeAfter;
          break;
        }
        ++e;
        placeAt = placeAfter;
      }
      endT = placeAt;
    } else {  // At(k0) is s, so this stops above k0
      next = at;
      nextT = placeAt;
      double placeBefore = 0;
      for (Stripe before = At(e - 1, &placeBefore); !(before == s); before = At(e - 1, &placeBefore)) {
        next = before;
        nextT = placeBefore;
        --e;
      }
      endT = placeBefore;
      --e;
    }
    return e;
  }
};

// Reads working pixels: from the working image, or through the source maps.
struct Sampler {
  const WorkingRows& w;
  const uint32_t* row;  // the working (or source) row, or null for black
  int viewWidth;

  Sampler(const WorkingRows& work, int y) : w(work), row(nullptr), viewWidth(work.viewWidth) {
    if (y < 0 || y >= w.height || !w.pixels) return;
    const int r = w.rowMap ? w.rowMap[y] : y;
    if (r >= 0) row = w.pixels + r * w.stride;
  }
  // Working column K of the row.
  uint32_t At(long long K) const {
    if (!row || K < 0 || K >= w.width) return 0;
    if (!w.columnMap) return row[K];
    const int32_t c = w.columnMap[K];
    return c < 0 ? 0u : row[c];
  }
  // Columns from..from + n - 1 into `to`.
  void Copy(uint32_t* to, long long from, long long n) const {
    if (row && !w.columnMap && from >= 0 && from + n <= w.width) {
      std::copy(row + from, row + from + n, to);
      return;
    }
    for (long long k = 0; k < n; ++k) to[k] = At(from + k);
  }
};

constexpr uint32_t ChannelMask[3] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
inline int ChannelOf(uint32_t pixel, int c) { return static_cast<int>(pixel >> (16 - 8 * c) & 0xFFu); }

// Calls add(view, weight) for each view a unit [a, a + 1) covers, weights in
// stripes (they sum to views / pitch); `place` is a's place in its lens.
template <typename Add>
void ForEachCover(double place, double pitch, int views, Add add) {
  const double position = place * views;  // in stripes from the lens's start
  int v = std::clamp(static_cast<int>(Floor(position)), 0, views - 1);
  double remaining = views / pitch;
  double take = std::min(std::max(0.0, v + 1 - position), remaining);
  add(v, take);
  remaining -= take;
  ++v;
  if (remaining >= views) {  // whole lenses inside the unit
    const double lenses = Floor(remaining / views);
    for (int k = 0; k < views; ++k) add(k, lenses);
    remaining -= lenses * views;
  }
  while (remaining > 0) {
    if (v == views) v = 0;
    take = std::min(1.0, remaining);
    add(v, take);
    remaining -= take;
    ++v;
  }
}

inline uint32_t Rounded(double sum, double total, int c) {
  const double value = std::clamp(sum / total + 0.5, 0.0, 255.0);
  return static_cast<uint32_t>(value) << (16 - 8 * c);
}

// One output row. `units` holds a row of sub-pixel values (3 per pixel) at
// sub-pixel grain.
void RenderRow(const SlantGrid& g, const WorkingRows& work, uint32_t* out, int width, int y,
               std::vector<uint32_t>& units) {
  const Sampler sample(work, y);
  const bool pixel = g.pixelGrain;
  const long long count = pixel ? width : 3LL * width;
  const double slantPerRow = pixel ? g.slant / 3 : g.slant;
  // Without anti-aliasing a pixel takes the view at its centre; with it the
  // runs are found between units' left edges, and the unit at a change of
  // stripe is cut.
  const RowFormula f{pixel && !g.aa ? 0.5 : 0.0, slantPerRow * static_cast<double>(y + g.originY), g.phase, g.pitch,
                     g.views, pixel ? g.originX : 3 * g.originX};
  const long long VW = sample.viewWidth;
  if (!pixel) units.resize(static_cast<size_t>(count));

  // Units [a, b) all in view v.
  auto fill = [&](long long a, long long b, int v) {
    if (a >= b) return;
    if (pixel) {
      const long long base = v * VW;
      if (!sample.row || sample.w.columnMap || base + 3 * b > work.width) {
        for (long long x = a; x < b; ++x)
          out[x] = (sample.At(base + 3 * x) & ChannelMask[0]) | (sample.At(base + 3 * x + 1) & ChannelMask[1]) |
                   (sample.At(base + 3 * x + 2) & ChannelMask[2]);
        return;
      }
      const uint32_t* in = sample.row + base;
      for (long long x = a; x < b; ++x)
        out[x] = (in[3 * x] & ChannelMask[0]) | (in[3 * x + 1] & ChannelMask[1]) | (in[3 * x + 2] & ChannelMask[2]);
    } else {
      sample.Copy(units.data() + a, v * VW + a, b - a);
    }
  };
  // The unit k cut by boundaries: each view's sample weighted by its part.
  auto mix = [&](long long k, double place) {
    const double total = g.views / g.pitch;
    if (pixel) {
      double sums[3] = {0, 0, 0};
      ForEachCover(place, g.pitch, g.views, [&](int v, double w) {
        for (int c = 0; c < 3; ++c) sums[c] += w * ChannelOf(sample.At(v * VW + 3 * k + c), c);
      });
      out[k] = Rounded(sums[0], total, 0) | Rounded(sums[1], total, 1) | Rounded(sums[2], total, 2);
    } else {
      const int c = static_cast<int>(k % 3);
      double sum = 0;
      ForEachCover(place, g.pitch, g.views, [&](int v, double w) { sum += w * ChannelOf(sample.At(v * VW + k), c); });
      units[k] = Rounded(sum, total, c);
    }
  };

  double t = 0;
  Stripe s = f.At(0, &t);
  const long long lastEdge = g.aa ? count : count - 1;
  for (long long k = 0; k < count;) {
    Stripe next{};
    double nextT = 0, endT = 0;
    const long long e = f.RunEnd(k, s, t, lastEdge, next, nextT, endT);
    if (!g.aa) {
      fill(k, e + 1, s.view);
    } else {
      fill(k, std::min(e, count), s.view);
      if (e < count) mix(e, endT);
    }
    k = e + 1;
    if (k < count) {
      s = next;
      t = nextT;
    }
  }
  if (!pixel)
    for (int x = 0; x < width; ++x)
      out[x] = (units[3 * x] & ChannelMask[0]) | (units[3 * x + 1] & ChannelMask[1]) | (units[3 * x + 2] & ChannelMask[2]);
}

}  // namespace

void RenderSlantRows(const SlantGrid& grid, const WorkingRows& work, const OutputRows& out, int y0, int y1) {
  if (!out.pixels || out.width < 1 || grid.views < 1 || !(grid.pitch > 0)) return;
  std::vector<uint32_t> units;  // this call's own
  for (int y = std::max(0, y0); y < std::min(y1, out.height); ++y)
    RenderRow(grid, work, out.pixels + y * out.stride, out.width, y, units);
}

void ShareSlantRows(const SlantGrid& grid, const WorkingRows& work, const OutputRows& out, int y0, int y1) {
  const int first = std::max(0, y0), end = std::min(y1, out.height);
  ShareRows(end - first, 1, [&](int a, int b, int) { RenderSlantRows(grid, work, out, first + a, first + b); });
}

SlantGrid SlantGridOf(const ComposerState& s) {
  SlantGrid g;
  g.slant = s.slant;
  g.phase = s.phase;
  g.pitch = s.pitch;
  g.views = s.view_num;
  g.pixelGrain = s.pixelGrain == 1;
  g.aa = s.AA == 1;
  return g;
}

void RenderSlant(const ComposerState& s) {
  // Row 0 of a 32-bit image is its whole buffer: rows follow each other.
  const QOR_Row32 in = QOR_GetImageRow32(WorkSlot, 0), to = QOR_GetImageRow32(OutputSlot, 0);
  if (!in.pixels || !to.pixels || s.pic_num < 1) return;
  SlantGrid g = SlantGridOf(s);
  if (s.lockToScreen == 1) {
    g.originX = s.screenX;
    g.originY = s.screenY;
  }
  WorkingRows work;
  work.pixels = in.pixels;
  work.stride = in.width;
  work.width = in.width;
  work.height = QOR_GetImageHeight(WorkSlot);
  work.viewWidth = work.width / s.pic_num;
  const OutputRows out{to.pixels, to.width, to.width, QOR_GetImageHeight(OutputSlot)};
  ShareSlantRows(g, work, out, 0, out.height);
  QOR_SelectImage(OutputSlot);
}

std::vector<std::string> SlantStatusLines(const ComposerState& s) {
  auto format = [](const char* fmt, auto value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, fmt, value);
    return std::string(buffer);
  };
  return {format("pitch: %f\n", s.pitch.value),
          format("slant: %f\n", s.slant),
          format("phase: %f\n", s.phase),
          format("pic_num: %d\n", s.pic_num.value),
          format("view_num: %d\n", s.view_num.value),
          std::string(s.pixelGrain == 1 ? "grain: pixel\n" : "grain: sub-pixel\n"),
          std::string(s.AA == 1 ? "AA: on\n" : "AA: off\n")};
}
