// Views made from a picture and its depth: the shifts, who wins where two
// pixels meet, what fills the holes, and the depth map's reading and scaling.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "composer/depth_picture.h"
#include "composer/depth_views.h"

namespace {

constexpr uint16_t Far = 0, Near = 65535;

// A picture whose every pixel differs from its neighbours, at one depth.
DepthPicture Flat(int width, int height, uint16_t depth) {
  DepthPicture p{width, height, {}, std::vector<uint16_t>(static_cast<size_t>(width) * height, depth)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.colour.push_back(static_cast<uint32_t>(y << 16 | x << 4 | 1));
  return p;
}

std::vector<uint32_t> Views(const DepthPicture& p, int views, double strength, double focus) {
  DepthViewPlan plan;
  PlanDepthViews(views, strength, focus, plan);
  std::vector<uint32_t> joined(static_cast<size_t>(views) * p.width * p.height, 0xDEADu);
  MakeDepthViews(p, plan, joined.data());
  return joined;
}

uint32_t At(const std::vector<uint32_t>& joined, const DepthPicture& p, int views, int view, int x, int y) {
  return joined[(static_cast<size_t>(y) * views + view) * p.width + x];
}

TEST(DepthViews, NoStrengthGivesThePictureInEveryView) {
  DepthPicture p = Flat(23, 5, Far);
  for (size_t i = 0; i < p.depth.size(); ++i) p.depth[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  for (const int views : {2, 5, 8}) {
    const std::vector<uint32_t> joined = Views(p, views, 0, 0.3);
    for (int k = 0; k < views; ++k)
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
          ASSERT_EQ(At(joined, p, views, k, x, y), p.colour[static_cast<size_t>(y) * p.width + x])
              << views << " views, view " << k << " at " << x << "," << y;
  }
}

// Every view of a flat plane is the picture moved by its disparity,
// strength x (depth - focus) x (k - (N - 1) / 2) / (N - 1), to the left;
// the strip it uncovers repeats the picture's edge pixel beside it.
TEST(DepthViews, AFlatPlaneMovesByItsDisparityAndFillsTheStripFromItsNeighbour) {
  struct Case {
    int views;
    double strength, focus;
    uint16_t depth;
    std::vector<int> moves;  // to the right, per view
  };
  const Case cases[] = {
      {4, 12, 0, Near, {6, 2, -2, -6}},
      {4, 12, 1, Far, {-6, -2, 2, 6}},   // behind the focus: the other way
      {3, 8, 0.5, Near, {2, 0, -2}},
      {2, 10, 0.5, Far, {-3, 3}},       // halves round away from zero: the views stay symmetric
      {5, 0, 0, Near, {0, 0, 0, 0, 0}},
      {2, 60, 0, Near, {30, -30}},  // out of the view whole: the edge it left from
  };
  for (const Case& c : cases) {
    const DepthPicture p = Flat(20, 3, c.depth);
    const std::vector<uint32_t> joined = Views(p, c.views, c.strength, c.focus);
    for (int k = 0; k < c.views; ++k)
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
          int from = x - c.moves[static_cast<size_t>(k)];
          from = from < 0 ? 0 : from >= p.width ? p.width - 1 : from;
          ASSERT_EQ(At(joined, p, c.views, k, x, y), p.colour[static_cast<size_t>(y) * p.width + from])
              << c.views << " views, strength " << c.strength << ", view " << k << " at x " << x;
        }
  }
}

// A near square over a far background at the focus: the background stays,
// the square moves, covers the background where it lands, and the hole it
// leaves takes the background's colour beside the hole, never the square's.
TEST(DepthViews, ANearSquareMovesFurtherCoversTheBackgroundAndLeavesABackgroundHole) {
  constexpr int W = 40, H = 12, Left = 15, Size = 8, Top = 2;
  constexpr uint32_t Square = 0xFF0000;
  DepthPicture p = Flat(W, H, Far);
  for (int y = Top; y < Top + Size; ++y)
    for (int x = Left; x < Left + Size; ++x) {
      p.colour[static_cast<size_t>(y) * W + x] = Square;
      p.depth[static_cast<size_t>(y) * W + x] = Near;
    }
  constexpr int ViewCount = 3;
  const std::vector<uint32_t> joined = Views(p, ViewCount, 10, 0);  // the square moves 5, 0, -5
  const int moves[ViewCount] = {5, 0, -5};
  for (int k = 0; k < ViewCount; ++k)
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const uint32_t got = At(joined, p, ViewCount, k, x, y);
        const bool inSquareRows = y >= Top && y < Top + Size;
        const int shifted = Left + moves[k];
        if (inSquareRows && x >= shifted && x < shifted + Size) {
          ASSERT_EQ(got, Square) << "view " << k << " at " << x << "," << y;
          continue;
        }
        ASSERT_NE(got, Square) << "the square smeared into view " << k << " at " << x << "," << y;
        const bool inHole = inSquareRows && x >= Left && x < Left + Size;
        if (!inHole) {
          ASSERT_EQ(got, p.colour[static_cast<size_t>(y) * W + x]) << "view " << k << " at " << x << "," << y;
          continue;
        }
        // The hole opens on the side the square left: it takes the
        // background pixel on that side of it.
        const int beside = moves[k] > 0 ? Left - 1 : Left + Size;
        ASSERT_EQ(got, p.colour[static_cast<size_t>(y) * W + beside]) << "view " << k << " at " << x << "," << y;
      }
}

// With the focus on the square, the background moves the other way and the
// square stays: it still covers whatever of the background lands on it.
TEST(DepthViews, TheNearerWinsWhicheverMoves) {
  constexpr int W = 30, Left = 10, Size = 6;
  constexpr uint32_t Square = 0x00FF00;
  DepthPicture p = Flat(W, 1, Far);
  for (int x = Left; x < Left + Size; ++x) {
    p.colour[static_cast<size_t>(x)] = Square;
    p.depth[static_cast<size_t>(x)] = Near;
  }
  const std::vector<uint32_t> joined = Views(p, 2, 8, 1);  // background moves -4 and 4
  for (int k = 0; k < 2; ++k) {
    for (int x = 0; x < W; ++x) {
      const bool square = x >= Left && x < Left + Size;
      EXPECT_EQ(At(joined, p, 2, k, x, 0) == Square, square) << "view " << k << " at " << x;
    }
  }
}

TEST(DepthViews, RowsMadeInPartsEqualTheWhole) {
  DepthPicture p = Flat(31, 9, Far);
  for (size_t i = 0; i < p.depth.size(); ++i) p.depth[i] = static_cast<uint16_t>(i * 40503u);
  DepthViewPlan plan;
  PlanDepthViews(6, 17.5, 0.4, plan);
  const size_t stride = 6 * 31;
  std::vector<uint32_t> whole(stride * 9), parts(stride * 9);
  MakeDepthViews(p, plan, whole.data());
  for (const auto& [first, end] : {std::pair{5, 9}, std::pair{0, 2}, std::pair{2, 5}})
    MakeDepthViewRows(p, plan, first, end, parts.data(), stride);
  EXPECT_EQ(parts, whole);
}

GreyPicture Grey(int width, int height, std::vector<uint16_t> levels) { return {width, height, std::move(levels)}; }

TEST(DepthPictures, GreyLevelsAreTheLumaAtSixteenBits) {
  EXPECT_EQ(GreyLevel(0x000000), 0);
  EXPECT_EQ(GreyLevel(0xFFFFFF), 65535);
  EXPECT_EQ(GreyLevel(0x808080), 0x8080);
  EXPECT_EQ(GreyLevel(0xFF0000), 77 * 257);
}

TEST(DepthPictures, AMapOfTheSameSizeIsTakenAsItIsAndBlackNearTurnsItRound) {
  const std::vector<uint32_t> colour(6, 0x123456);
  const GreyPicture depth = Grey(3, 2, {0, 1, 2, 0x1234, 65534, 65535});
  DepthPicture p;
  ASSERT_EQ(CombineDepth(colour.data(), 3, 2, depth, false, p), "");
  EXPECT_EQ(p.depth, depth.levels);
  EXPECT_EQ(p.colour, colour);
  ASSERT_EQ(CombineDepth(colour.data(), 3, 2, depth, true, p), "");
  EXPECT_EQ(p.depth, (std::vector<uint16_t>{65535, 65534, 65533, 65535 - 0x1234, 1, 0}));
}

// Each pixel's centre is mapped into the map and takes its four nearest
// depth pixels weighted by distance; the edges repeat.
TEST(DepthPictures, AMapOfAnotherSizeIsScaledBilinearly) {
  const std::vector<uint32_t> colour(8 * 4, 0);
  DepthPicture p;
  ASSERT_EQ(CombineDepth(colour.data(), 8, 4, Grey(2, 1, {0, 4000}), false, p), "");
  // Centres at 0.5 .. 7.5 map to -0.25 .. 1.75 of the two depth pixels.
  const std::vector<uint16_t> row = {0, 0, 500, 1500, 2500, 3500, 4000, 4000};
  for (int y = 0; y < 4; ++y)
    EXPECT_EQ(std::vector<uint16_t>(p.depth.begin() + 8 * y, p.depth.begin() + 8 * y + 8), row) << "row " << y;
  // A map half the size but a pixel off in height still has the shape.
  EXPECT_EQ(CombineDepth(std::vector<uint32_t>(200 * 101).data(), 200, 101,
                         Grey(100, 50, std::vector<uint16_t>(5000, 7)), false, p), "");
  EXPECT_EQ(p.depth, std::vector<uint16_t>(200 * 101, 7));
}

TEST(DepthPictures, AMapOfAnotherShapeIsRefused) {
  DepthPicture p;
  EXPECT_EQ(CombineDepth(std::vector<uint32_t>(40 * 30).data(), 40, 30, Grey(30, 30, std::vector<uint16_t>(900)),
                         false, p),
            "its depth map is 30x30, which is not the shape of the 40x30 picture");
  EXPECT_EQ(CombineDepth(std::vector<uint32_t>(4).data(), 2, 2, Grey(0, 0, {}), false, p),
            "its depth map is 0x0, which is not the shape of the 2x2 picture");
}

TEST(DepthPictures, AnRgbdPictureIsItsColourHalfAndItsDepthHalf) {
  // 5 columns: two of colour, two of depth, the odd last one left out.
  const std::vector<uint32_t> rgbd = {0x102030, 0x405060, 0x000000, 0xFFFFFF, 0xABCDEF,
                                      0x708090, 0xA0B0C0, 0x808080, 0x010101, 0xABCDEF};
  DepthPicture p;
  ASSERT_EQ(SplitRgbd(rgbd.data(), 5, 2, false, p), "");
  EXPECT_EQ(p.width, 2);
  EXPECT_EQ(p.colour, (std::vector<uint32_t>{0x102030, 0x405060, 0x708090, 0xA0B0C0}));
  EXPECT_EQ(p.depth, (std::vector<uint16_t>{0, 65535, 0x8080, 257}));
  ASSERT_EQ(SplitRgbd(rgbd.data(), 5, 2, true, p), "");
  EXPECT_EQ(p.depth, (std::vector<uint16_t>{65535, 0, 65535 - 0x8080, 65535 - 257}));
  EXPECT_EQ(SplitRgbd(rgbd.data(), 1, 2, false, p), "too narrow for a colour half and a depth half");
}

}  // namespace
