// Paint's scanline fill: regions bounded by outlines, by the image's edges and
// by nothing, both depths, and regions that need many seeds at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/slot_table.h"
#include "image/tests/windowless_image.h"
#include "tools/flood_fill.h"
#include "tools/pixels.h"
#include "tools/primitives.h"

namespace {

class FloodFills : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetImageSlotTable();
    DrawColour = 0x00FFFFFF;
  }
  void TearDown() override { DrawColour = 0x00FFFFFF; }
};

// The positions of a 32-bit image whose word is `value`.
PixelSet Holding(const WindowlessImage& img, uint32_t value) {
  PixelSet s;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.Word(x, y) == value) s.insert({x, y});
  return s;
}

PixelSet Rectangle(int x0, int y0, int x1, int y1) {
  PixelSet s;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) s.insert({x, y});
  return s;
}

TEST_F(FloodFills, InsideABoxOutlineFillsExactlyItsInsideAndOnItTheWholeOutline) {
  WindowlessImage img(32, 12, 9);
  DrawColour = 0x00123456;
  DrawBox(2, 1, 9, 7);
  const PixelSet outline = Holding(img, 0x00123456);

  DrawColour = 0x00ABCDEF;
  EXPECT_EQ(FloodFill(5, 4), 0);
  EXPECT_EQ(Holding(img, 0x00ABCDEF), Rectangle(3, 2, 8, 6));
  EXPECT_EQ(Holding(img, 0x00123456), outline);

  DrawColour = 0x00000077;
  FloodFill(2, 1);
  EXPECT_EQ(Holding(img, 0x00000077), outline);
}

TEST_F(FloodFills, NothingChangesForASeedOutsideOrAlreadyInTheColour) {
  WindowlessImage img(32, 5, 4);
  img.Pattern();
  const std::vector<uint8_t> before = img.bytes;
  PenX = PenY = 99;
  const struct { int x, y; } outside[] = {{-1, 0}, {0, -1}, {5, 0}, {0, 4}, {INT32_MIN, INT32_MAX}};
  for (const auto& p : outside) EXPECT_EQ(FloodFill(p.x, p.y), 0) << p.x << "," << p.y;
  DrawColour = QOR_GetPixel(2, 2);
  EXPECT_EQ(FloodFill(2, 2), 0);
  EXPECT_EQ(img.bytes, before);
  EXPECT_EQ(PenX, 99);

  ResetImageSlotTable();  // no image at all: the current slot is free
  EXPECT_EQ(FloodFill(0, 0), 0);
  EXPECT_EQ(img.bytes, before);
}

TEST_F(FloodFills, AWholeImageOfTheWordThatReadsAsOutsideIsFilledAndStaysInside) {
  // 0xFFFFFFFF is also what the checked read gives outside the image: the
  // fill must still stop at the edges.
  WindowlessImage img(32, 7, 5, 0, 0xFFFFFFFF);
  DrawColour = 0;
  EXPECT_EQ(FloodFill(3, 2), 0);
  EXPECT_EQ(img.Lit(), PixelSet{});
}

TEST_F(FloodFills, At8BitsTheLowByteIsPaintedAndThePaddingIsLeftAlone) {
  // 6 pixels at a stride of 8; a wall of index 3 splits the image.
  WindowlessImage img(8, 6, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) img.bytes[y * 8 + x] = x == 3 ? 3 : 9;
    img.bytes[y * 8 + 6] = img.bytes[y * 8 + 7] = 9;  // padding that equals the region
  }
  DrawColour = 0x00FFFFFF;  // stores index 255
  EXPECT_EQ(FloodFill(0, 1), 0);
  for (int y = 0; y < 3; ++y)
    EXPECT_EQ(std::vector<uint8_t>(img.bytes.begin() + y * 8, img.bytes.begin() + y * 8 + 8),
              (std::vector<uint8_t>{255, 255, 255, 3, 9, 9, 9, 9}))
        << "row " << y;

  const std::vector<uint8_t> painted = img.bytes;
  DrawColour = 0x00AB00FF;  // another colour with the same low byte
  EXPECT_EQ(FloodFill(1, 1), 0);
  EXPECT_EQ(img.bytes, painted) << "a region already at index 255 stops at once";
}

uint32_t PixelAt(const WindowlessImage& img, int x, int y) {
  return img.bytes.size() == size_t{4} * img.width * img.height ? img.Word(x, y)
                                                                  : img.bytes[y * QOR_ImageStride8(img.width) + x];
}

// The 4-connected region around a seed, found the slow way.
PixelSet RegionAround(const WindowlessImage& img, int x, int y) {
  const uint32_t target = PixelAt(img, x, y);
  PixelSet region;
  std::vector<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    if (px < 0 || py < 0 || px >= img.width || py >= img.height || PixelAt(img, px, py) != target) continue;
    if (!region.insert({px, py}).second) continue;
    todo.insert(todo.end(), {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}});
  }
  return region;
}

TEST_F(FloodFills, OnScatteredWallsTheFillPaintsExactlyTheConnectedRegion) {
  // Dense walls give regions with many turns, holes and dead ends; sparse
  // ones give long runs beside long stretches. Each seed is checked against
  // the region found by search, at both depths (150 pixels: rows of 8-bit
  // pixels padded to 152).
  const struct { int bits, wallsInTwenty; } cases[] = {{32, 8}, {8, 8}, {32, 1}, {8, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, walls " << c.wallsInTwenty << "/20");
    WindowlessImage img(c.bits, 150, 37);
    uint32_t state = 12345;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        state = state * 1103515245u + 12345u;
        SetPixelKeepPen(x, y, static_cast<int>((state >> 16) % 20) < c.wallsInTwenty ? 1 : 0);
      }
    int colour = 100;
    for (const auto& seed : {std::pair{0, 0}, {75, 18}, {149, 36}, {7, 30}, {120, 3}}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed.first << "," << seed.second);
      const PixelSet region = RegionAround(img, seed.first, seed.second);
      std::vector<uint8_t> expected = img.bytes;  // the region in the colour, all else (padding too) kept
      DrawColour = ++colour;
      for (const auto& [x, y] : region) {
        if (c.bits == 32) std::memcpy(&expected[(size_t{150} * y + x) * 4], &colour, 4);
        else expected[y * QOR_ImageStride8(150) + x] = static_cast<uint8_t>(colour);
      }
      EXPECT_EQ(FloodFill(seed.first, seed.second), 0);
      EXPECT_EQ(img.bytes, expected);
    }
  }
}

// A 4002 x 3 comb: a full middle row with a tooth above and below at every
// even column, so the middle run seeds 4002 stretches at once.
struct Comb {
  Comb() : img(32, 4002, 3) {
    for (int x = 0; x < 4002; x += 2) {
      SetPixelKeepPen(x, 0, 0);
      SetPixelKeepPen(x, 2, 0);
    }
    for (int x = 1; x < 4002; x += 2) {
      SetPixelKeepPen(x, 0, 1);
      SetPixelKeepPen(x, 2, 1);
    }
  }
  WindowlessImage img;
};

TEST_F(FloodFills, ACombNeedingThousandsOfSeedsAtOnceIsPaintedFully) {
  Comb comb;
  DrawColour = 5;
  EXPECT_EQ(FloodFill(0, 1), 0);
  EXPECT_EQ(Holding(comb.img, 0), PixelSet{});
  EXPECT_EQ(Holding(comb.img, 5).size(), 4002u + 2 * 2001u);
}

TEST_F(FloodFills, ASeedStackThatCannotGrowStopsAfterTheRunItScanned) {
  Comb comb;
  DrawColour = 5;
  EXPECT_EQ(FloodFillWithSeedLimit(0, 1, 4000), 1);
  EXPECT_EQ(Holding(comb.img, 5), Rectangle(0, 1, 4001, 1));
}

}  // namespace
