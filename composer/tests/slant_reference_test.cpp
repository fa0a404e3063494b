// The any-slant renderer against a plain per-sub-pixel reference of its
// definition: every sub-pixel works out its own place, lens, view and sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "composer/slant_render.h"

namespace {

constexpr int W = 23, H = 17;  // odd on purpose: no row or pixel count lines up with anything

// A working image whose every pixel differs: a wrong column, row or view
// shows as a wrong value.
struct Working {
  int views, width;
  std::vector<uint32_t> pixels;
  explicit Working(int pictures) : views(pictures), width(3 * W * pictures), pixels(static_cast<size_t>(width) * H) {
    for (int y = 0; y < H; ++y)
      for (int k = 0; k < width; ++k)
        pixels[static_cast<size_t>(y) * width + k] = (static_cast<uint32_t>(k * 2654435761u + y * 40503u) >> 8) & 0xFFFFFFu;
  }
  uint32_t At(long long k, int y) const {
    return k < 0 || k >= width || y < 0 || y >= H ? 0 : pixels[static_cast<size_t>(y) * width + k];
  }
  WorkingRows Rows() const {
    WorkingRows r;
    r.pixels = pixels.data();
    r.stride = width;
    r.width = width;
    r.height = H;
    r.viewWidth = 3 * W;
    return r;
  }
};

int Channel(uint32_t p, int c) { return static_cast<int>(p >> (16 - 8 * c) & 255); }

// The view at place u, straight from the definition.
int ViewAt(double u, double pitch, int views) {
  const double t = u / pitch - std::floor(u / pitch);
  const int v = static_cast<int>(std::floor(t * views));
  return v < views ? v : views - 1;  // t can round up to 1 just below a lens's end
}

struct Case {
  double slant, phase, pitch;
  int views, pictures;
  bool pixelGrain, aa;
  long long originX = 0, originY = 0;
  std::string Name() const {
    return "slant " + std::to_string(slant) + ", phase " + std::to_string(phase) + ", pitch " + std::to_string(pitch) +
           ", " + std::to_string(views) + " views of " + std::to_string(pictures) + (pixelGrain ? ", pixel" : ", sub-pixel") +
           (aa ? ", AA" : ", no AA") + ", origin " + std::to_string(originX) + "," + std::to_string(originY);
  }
  SlantGrid Grid() const {
    SlantGrid g;
    g.slant = slant;
    g.phase = phase;
    g.pitch = pitch;
    g.views = views;
    g.pixelGrain = pixelGrain;
    g.aa = aa;
    g.originX = originX;
    g.originY = originY;
    return g;
  }
};

// Sub-pixel q of row y as the definition gives it.
int ReferenceSubpixel(const Case& k, const Working& w, int q, int y) {
  const SlantGrid g = k.Grid();
  const int c = q % 3, x = q / 3;
  const long long VW = 3 * W;
  const double X = static_cast<double>(x + k.originX), Q = static_cast<double>(q + 3 * k.originX);
  const double Y = static_cast<double>(y + k.originY);
  auto sample = [&](int v) { return Channel(w.At(v * VW + q, y), c); };
  if (!k.aa) {
    const double u = k.pixelGrain ? X + 0.5 - k.slant / 3 * Y + k.phase : Q - k.slant * Y + k.phase;
    return sample(ViewAt(u, k.pitch, k.views));
  }
  const double a = k.pixelGrain ? X - k.slant / 3 * Y + k.phase : Q - k.slant * Y + k.phase;
  const double stripe = g.pitch / g.views;
  double sum = 0, lo = a;
  while (lo < a + 1) {
    const double n = std::floor(lo / stripe);
    const double hi = std::min((n + 1) * stripe, a + 1);
    if (hi <= lo) {  // lo sits on a boundary that rounding put below it
      lo = std::nextafter(lo, a + 2);
      continue;
    }
    const int v = static_cast<int>(std::fmod(std::fmod(n, g.views) + g.views, g.views));
    sum += (hi - lo) * sample(v);
    lo = hi;
  }
  return static_cast<int>(sum + 0.5);
}

std::vector<uint32_t> Render(const Case& k, const Working& w, std::vector<std::pair<int, int>> ranges = {{0, H}}) {
  std::vector<uint32_t> out(static_cast<size_t>(W) * H, 0xDEADBEu);
  const OutputRows rows{out.data(), W, W, H};
  for (const auto& [y0, y1] : ranges) RenderSlantRows(k.Grid(), w.Rows(), rows, y0, y1);
  return out;
}

// Every sub-pixel against the reference: exact without anti-aliasing, within
// 1 with it (the weights are summed in another order).
void ExpectReference(const Case& k) {
  SCOPED_TRACE(k.Name());
  const Working w(k.pictures);
  const std::vector<uint32_t> out = Render(k, w);
  const int tolerance = k.aa ? 1 : 0;
  int wrong = 0;
  for (int y = 0; y < H; ++y)
    for (int q = 0; q < 3 * W; ++q) {
      const int want = ReferenceSubpixel(k, w, q, y), got = Channel(out[static_cast<size_t>(y) * W + q / 3], q % 3);
      if (std::abs(want - got) > tolerance && ++wrong <= 5)
        ADD_FAILURE() << "sub-pixel " << q << " of row " << y << ": " << got << ", the definition gives " << want;
    }
  for (uint32_t p : out) ASSERT_EQ(p >> 24, 0u) << "every pixel is written, its top byte clear";
}

TEST(SlantReference, EverySubpixelAsTheDefinitionSays) {
  // 1.37 over 3 views: stripes under half a sub-pixel, several in each;
  // 61.9: lenses wider than the whole output.
  for (double slant : {0.0, 1.0, 1.0 / 3, -0.5, 2.5})
    for (bool pixelGrain : {false, true})
      for (bool aa : {false, true})
        for (double phase : {0.0, 7.25})
          for (double pitch : {1.37, 61.9}) ExpectReference({slant, phase, pitch, 3, 3, pixelGrain, aa});
}

TEST(SlantReference, StripesOfWholeUnitsAndOddCounts) {
  // Stripes a whole number of units wide put boundaries on unit edges and,
  // at pixel grain, centres half a unit from them; views beyond the pictures
  // are black; a lens inside one unit covers every view.
  const Case cases[] = {
      {0, 0, 12, 4, 4, true, false},     {0, 0, 12, 4, 4, true, true},    {0, 0, 6, 2, 2, false, false},
      {1, 0, 6, 2, 2, false, true},      {1, 0.5, 17.33, 5, 3, false, true}, {1, 0.5, 17.33, 5, 3, false, false},
      {-2, -3, 0.6, 4, 4, false, true},  {0.25, 100.125, 9.5, 7, 2, true, true},
  };
  for (const Case& k : cases) ExpectReference(k);
}

TEST(SlantReference, AnOriginIsAPlaceOnTheScreen) {
  // Locked: the grid is the screen's, so the output's (0, 0) reads as the
  // origin's place, negative places included.
  for (bool pixelGrain : {false, true})
    for (bool aa : {false, true})
      for (auto [x, y] : {std::pair{37LL, 11LL}, std::pair{-1920LL, -1080LL}, std::pair{5LL, -3LL}}) {
        Case k{1.0 / 3, 2.5, 13.7, 4, 4, pixelGrain, aa};
        k.originX = x;
        k.originY = y;
        ExpectReference(k);
      }
}

TEST(SlantReference, RowRangesRenderThoseRowsAlone) {
  const Case k{2.5, 7.25, 13.7, 4, 4, false, true};
  const Working w(k.pictures);
  const std::vector<uint32_t> whole = Render(k, w);
  EXPECT_EQ(Render(k, w, {{0, 5}, {5, 6}, {6, H}}), whole);
  EXPECT_EQ(Render(k, w, {{11, 100}, {-4, 11}}), whole);
  // Rows outside the range stay as they were.
  const std::vector<uint32_t> part = Render(k, w, {{3, 4}});
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      EXPECT_EQ(part[y * W + x], y == 3 ? whole[y * W + x] : 0xDEADBEu) << x << "," << y;
}

}  // namespace
