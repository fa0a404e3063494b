// The lens grid anchored to the screen: while locked, which view a screen
// sub-pixel shows (blends included) depends only on where it is on the
// screen, for every renderer, every pixel of the output, a window partly off
// any edge and a virtual screen whose origin is negative.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composer/control.h"
#include "composer/panel_order.h"
#include "composer/render.h"
#include "composer/tests/image_fixture.h"

namespace {

constexpr int W = 40, H = 24, Views = 4;
// Four flat views, every channel of every one above 0: a blend of any of
// them is never black, so a pixel left unwritten shows.
constexpr uint32_t ViewColour[Views] = {0xE02818u, 0x18C040u, 0x3050E0u, 0xF0E070u};

struct VirtualScreen {
  int left, top, width, height;
};

enum class Renderer { Stable, Beta, AnySlant };
const char* NameOf(Renderer r) { return r == Renderer::Stable ? "stable" : r == Renderer::Beta ? "Beta" : "any slant"; }

// The working image of the four views, an output image, and the state that
// renders them with the renderer, unlocked.
ComposerState FourViews(TestImages& images, Renderer r) {
  images.Make(WorkSlot, 3 * Views * W, H);
  for (int row = 0; row < H; ++row)
    for (int c = 0; c < 3 * Views * W; ++c) images.At(WorkSlot, c, row) = ViewColour[c / (3 * W)];
  images.Make(OutputSlot, W, H);
  ComposerState s;
  s.width = W;
  s.height = H;
  s.pic_num = Views;
  s.view_num = Views;
  s.pitch = 13.7;
  s.betaRenderer = r == Renderer::Beta ? 1 : 0;
  s.anySlant = r == Renderer::AnySlant ? 1 : 0;
  s.slant = 1.0 / 3;
  s.phase = 2.5;
  return s;
}

// The output rendered locked with its client area at screen (x, y).
std::vector<uint32_t> RenderAt(Renderer r, bool aa, const VirtualScreen& screen, int x, int y) {
  TestImages images;
  ComposerState s = FourViews(images, r);
  s.AA = aa ? 1 : 0;
  s.lockToScreen = 1;
  PlaceOnScreen(s, x, y, screen.left, screen.top, screen.height);
  RenderForPanel(s);
  return images.Pixels(OutputSlot);
}

bool OnScreen(const VirtualScreen& v, int X, int Y) {
  return X >= v.left && X < v.left + v.width && Y >= v.top && Y < v.top + v.height;
}

TEST(ScreenLock, EveryScreenPixelShowsTheSameWhereverTheOutputMoves) {
  const VirtualScreen screens[] = {{0, 0, 1920, 1080}, {-1920, -300, 3840, 1380}};
  for (const VirtualScreen& v : screens)
    for (Renderer r : {Renderer::Stable, Renderer::Beta, Renderer::AnySlant})
      for (bool aa : {true, false}) {
        SCOPED_TRACE(std::string(NameOf(r)) + (aa ? ", AA" : ", no AA") + ", screen from " + std::to_string(v.left) +
                     "," + std::to_string(v.top));
        const int x0 = v.left + 100, y0 = v.top + 60;
        const std::vector<uint32_t> base = RenderAt(r, aa, v, x0, y0);
        struct Place {
          int x, y;
        };
        const int right = v.left + v.width, bottom = v.top + v.height;
        const Place places[] = {
            {x0 + 1, y0},          {x0, y0 + 1},          {x0 - 1, y0 - 1},      {x0 + 13, y0 + 7},
            {x0 - 6, y0 + 11},     {x0 + 40, y0 - 25},    {x0 - 17, y0 + 3},
            {v.left - 15, y0},     {x0, bottom - 10},     {v.left - 7, bottom - 5},  // off the left, the bottom, both
            {right - 12, y0},      {x0, v.top - 9},       {v.left, bottom - H},      // off the right, the top; the corner
        };
        auto expectNoneBlack = [&](const std::vector<uint32_t>& out, int ox, int oy, const char* what) {
          int black = 0;
          for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
              const uint32_t p = out[y * W + x];
              const bool dark = (p & 0xFF0000u) == 0 || (p & 0x00FF00u) == 0 || (p & 0x0000FFu) == 0;
              black += OnScreen(v, ox + x, oy + y) && dark;
            }
          EXPECT_EQ(black, 0) << what << " at " << ox << "," << oy << ": sub-pixels left black on the screen";
          // A grid that puts one view everywhere stands still too. Each
          // view's channels differ from every other's.
          for (int k = 0; k < Views; ++k) {
            int shown = 0;
            for (uint32_t p : out)
              for (uint32_t mask : {0xFF0000u, 0x00FF00u, 0x0000FFu}) shown += (p & mask) == (ViewColour[k] & mask);
            EXPECT_GT(shown, 3 * W * H / (2 * Views * Views)) << what << " at " << ox << "," << oy << ": view " << k
                                                              << " barely shows";
          }
        };
        expectNoneBlack(base, x0, y0, "the first");
        for (const Place& p : places) {
          const std::vector<uint32_t> moved = RenderAt(r, aa, v, p.x, p.y);
          expectNoneBlack(moved, p.x, p.y, "moved");
          int compared = 0, differing = 0;
          for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
              const int X = x0 + x, Y = y0 + y, mx = X - p.x, my = Y - p.y;
              if (!OnScreen(v, X, Y) || mx < 0 || mx >= W || my < 0 || my >= H) continue;
              ++compared;
              differing += base[y * W + x] != moved[my * W + mx];
            }
          EXPECT_EQ(differing, 0) << "of " << compared << " screen pixels both cover, moved to " << p.x << "," << p.y;
        }
      }
}

TEST(ScreenLock, TheGridBeginsAtTheVirtualScreensLowerLeftCorner) {
  // The output's lower-left sub-pixel on the screen's lower-left corner is
  // slanted column 0, whatever the virtual screen's origin: a monitor left
  // of the primary, above it, or both.
  for (const VirtualScreen& v : {VirtualScreen{0, 0, 1920, 1080}, VirtualScreen{-1920, 0, 3840, 1080},
                                 VirtualScreen{0, -1080, 1920, 2160}, VirtualScreen{-1280, -1024, 3200, 2104}}) {
    ComposerState s;
    PlaceOnScreen(s, v.left, v.top + v.height - H, v.left, v.top, v.height);
    EXPECT_EQ(LockedSlantColumn(s) - (H - 1), 0) << v.left << "," << v.top;
    // A pixel right is three sub-pixel columns on, a row up one.
    PlaceOnScreen(s, v.left + 1, v.top + v.height - H - 1, v.left, v.top, v.height);
    EXPECT_EQ(LockedSlantColumn(s) - (H - 1), 4) << v.left << "," << v.top;
  }
}

TEST(ScreenLock, UnlockedRendersIgnoreThePlace) {
  for (Renderer r : {Renderer::Stable, Renderer::Beta, Renderer::AnySlant}) {
    TestImages images;
    ComposerState s = FourViews(images, r);
    RenderForPanel(s);
    const std::vector<uint32_t> usual = images.Pixels(OutputSlot);
    PlaceOnScreen(s, 300, 200, -1920, -300, 1380);
    RenderForPanel(s);
    EXPECT_EQ(images.Pixels(OutputSlot), usual) << NameOf(r);
    s.lockToScreen = 1;
    RenderForPanel(s);
    EXPECT_NE(images.Pixels(OutputSlot), usual) << NameOf(r);
  }
}

// The walk with a phase is the walk without one, from that column on; one
// that begins left of the output gives those columns too.
TEST(ScreenLock, APhasedWalkIsTheWalkFromThatColumn) {
  struct Case {
    long long phase, first;
  };
  for (const Case& k : {Case{1, 0}, Case{7, 0}, Case{250, 0}, Case{250, -40}, Case{30, -40}, Case{-12, 0}}) {
    const long long start = std::max(0LL, k.phase + k.first);  // the walk's first column given
    StableColumns whole(17.33, 2, 600 + 300, 0), phased(17.33, 2, 600, 0, -1, k.phase, k.first);
    StableColumn a, b;
    for (long long d = 0; d < start; ++d) ASSERT_TRUE(whole.Next(a));
    for (int d = 0; d < 580; ++d) {
      ASSERT_TRUE(whole.Next(a));
      ASSERT_TRUE(phased.Next(b));
      EXPECT_EQ(b.d, a.d - k.phase);
      EXPECT_EQ(b.v, a.v);
      EXPECT_EQ(b.c, a.c);
      EXPECT_EQ(b.blend, a.blend);
      EXPECT_EQ(b.R, a.R - k.phase);
    }
  }
}

}  // namespace
