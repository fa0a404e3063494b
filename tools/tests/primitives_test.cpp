// The pixel sets of the figures, the pen rules, and XOR figures undoing
// themselves.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "image/tests/windowless_image.h"
#include "tools/pixels.h"
#include "tools/primitives.h"

namespace {

// Each test gets its own 24 x 24 image at 32 bits, built with the fixture object before SetUp
// runs. The pen and DrawColour are globals that outlive a test, so SetUp puts them back;
// DiscsSpanTheirOutlineRowsOnce, for one, leaves DrawColour green.
class Primitives : public ::testing::Test {
 protected:
  void SetUp() override {
    PenX = PenY = 0;
    DrawColour = 0xFFFFFF;
  }
  WindowlessImage img{32, 24, 24};
};

TEST_F(Primitives, LinePixelSets) {
  const struct { int x0, y0, x1, y1; PixelSet pixels; } cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},  // reversed: same pixels
      {0, 4, 2, 0, {{0, 4}, {1, 3}, {1, 2}, {2, 1}, {2, 0}}},  // upward, y-major
      {5, 5, 5, 5, {{5, 5}}},
      {9, 3, 2, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}}},
      {1, 4, 1, 1, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {-3, -3, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},  // clipped pixel by pixel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    // The cases share one image, so pixels of the previous line would otherwise count as lit.
    std::fill(img.bytes.begin(), img.bytes.end(), 0);
    DrawLine(0x010203, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(img.Lit(), c.pixels);
    // The pen ends at the second point given, which tells a reversed line from its twin although
    // their pixels agree.
    EXPECT_EQ(PenX, c.x1);
    EXPECT_EQ(PenY, c.y1);
    for (const auto& [x, y] : c.pixels) EXPECT_EQ(img.Word(x, y), 0x010203u);
  }
}

TEST_F(Primitives, FiguresOutsideChangeNothingButMoveThePen) {
  DrawLine(0xFF, 100, 100, 200, 150);
  EXPECT_EQ(PenX, 200);
  EXPECT_EQ(PenY, 150);
  XorLine(-10, -5, -50, -20);
  EXPECT_EQ(PenX, -50);
  // This box leaves the pen at its top left corner, unlike XorBox, which BoxOutlines finds at the
  // end of the right column.
  DrawBox(40, 40, 60, 60);
  EXPECT_EQ(PenX, 40);
  EXPECT_EQ(PenY, 40);
  DrawCircle(0xFF, 100, 100, 5);
  XorFillCircle(-100, 0, 8);
  EXPECT_TRUE(img.Lit().empty());
}

TEST_F(Primitives, BoxOutlines) {
  XorBox(3, 3, 3, 3);
  EXPECT_EQ(img.Lit(), (PixelSet{{3, 3}}));
  XorBox(3, 3, 3, 3);
  // The corners sort to (2,2)-(6,3). With no row between top and bottom the columns have nothing
  // to draw, which leaves 2 x 5 = 10 pixels.
  XorBox(6, 3, 2, 2);  // corners in any order
  PixelSet rows;
  for (int x = 2; x <= 6; ++x) rows.insert({x, 2}), rows.insert({x, 3});
  EXPECT_EQ(img.Lit(), rows) << "two rows of five, no column pixels, none inverted twice";
  for (const auto& p : rows) EXPECT_EQ(img.Word(p.first, p.second), 0xFFFFFFu);
  // The same box with its corners sorted erases the one above, so the ring below starts on black.
  XorBox(2, 2, 6, 3);
  XorBox(1, 1, 4, 5);
  PixelSet ring;
  for (int x = 1; x <= 4; ++x) ring.insert({x, 1}), ring.insert({x, 5});
  // The corners belong to the rows, so the columns run only from top + 1 to bottom - 1, here 2 to
  // 4. Drawing a corner in both would invert it back to black.
  for (int y = 2; y <= 4; ++y) ring.insert({1, y}), ring.insert({4, y});
  EXPECT_EQ(img.Lit(), ring);
  for (const auto& p : ring) EXPECT_EQ(img.Word(p.first, p.second), 0xFFFFFFu) << "inverted once";
  EXPECT_EQ(PenX, 4);
  EXPECT_EQ(PenY, 4) << "the end of the right column";
}

TEST_F(Primitives, FillBoxOutlineAndInside) {
  FillBox(5, 2, 1, 6, 0x0000AA, 0x00BB00);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 1 && x <= 5 && y >= 2 && y <= 6;
      const bool edge = x == 1 || x == 5 || y == 2 || y == 6;
      EXPECT_EQ(img.Word(x, y), !inside ? 0u : edge ? 0xAAu : 0xBB00u) << x << "," << y;
    }
  EXPECT_EQ(PenX, 4);
  EXPECT_EQ(PenY, 5) << "the last inner row ends at right - 1";

  std::fill(img.bytes.begin(), img.bytes.end(), 0);
  FillBox(10, 10, 11, 14, 0x0000AA, 0x00BB00);  // right - left = 1: outline only
  for (const auto& p : img.Lit()) EXPECT_EQ(img.Word(p.first, p.second), 0xAAu);
  // Both columns and all five rows from 10 to 14 are edge: 2 x 5 = 10 pixels.
  EXPECT_EQ(img.Lit().size(), 10u);

  img.Pattern();
  // Corners are inclusive, so right = width and bottom = height lie one pixel outside and are
  // clipped. The pattern drawn first makes an empty result mean that every pixel was cleared.
  FillBox(0, 0, img.width, img.height, 0, 0);  // how the composer clears an image
  EXPECT_TRUE(img.Lit().empty());
}

TEST_F(Primitives, SmallCircles) {
  DrawCircle(0x7, 10, 10, 1);
  EXPECT_EQ(img.Lit(), (PixelSet{{10, 11}, {10, 9}, {11, 10}, {9, 10}}));
  std::fill(img.bytes.begin(), img.bytes.end(), 0);
  XorCircle(10, 10, 2);
  const PixelSet two{{8, 9}, {8, 10}, {8, 11}, {12, 9}, {12, 10}, {12, 11},
                     {9, 8}, {10, 8}, {11, 8}, {9, 12}, {10, 12}, {11, 12}};
  EXPECT_EQ(img.Lit(), two) << "12 pixels, none inverted twice";
  std::fill(img.bytes.begin(), img.bytes.end(), 0);
  XorCircle(10, 10, 0);
  XorFillCircle(5, 5, 0);
  EXPECT_TRUE(img.Lit().empty()) << "radius 0 covers its centre an even number of times";
}

// For every radius the outline has no pixel twice, and the disc covers each
// outline row from its leftmost to its rightmost pixel exactly once.
TEST(PrimitivesLarge, DiscsSpanTheirOutlineRowsOnce) {
  ResetImageSlotTable();
  // Centre 40 with the largest radius 36 spans 4 to 76, so no circle here is clipped.
  WindowlessImage big(32, 80, 80);
  for (int r = 1; r <= 36; ++r) {
    SCOPED_TRACE(r);
    std::fill(big.bytes.begin(), big.bytes.end(), 0);
    // Plain drawing hides a pixel set twice, which makes it the reference: XorCircle must light
    // the same set, and a pixel it inverted twice would be missing.
    DrawCircle(0xFFFFFF, 40, 40, r);
    const PixelSet outline = big.Lit();
    std::fill(big.bytes.begin(), big.bytes.end(), 0);
    XorCircle(40, 40, r);
    ASSERT_EQ(big.Lit(), outline) << "an outline pixel was inverted twice";
    std::map<int, std::pair<int, int>> extent;
    for (const auto& [x, y] : outline) {
      // The first pixel of a row enters as both its left and right end; later ones only widen that
      // span.
      auto [it, fresh] = extent.try_emplace(y, x, x);
      it->second.first = std::min(it->second.first, x);
      it->second.second = std::max(it->second.second, x);
    }
    std::fill(big.bytes.begin(), big.bytes.end(), 0);
    XorFillCircle(40, 40, r);
    PixelSet disc;
    for (const auto& [y, lr] : extent)
      for (int x = lr.first; x <= lr.second; ++x) disc.insert({x, y});
    ASSERT_EQ(big.Lit(), disc);
    for (const auto& [x, y] : disc) ASSERT_EQ(big.Word(x, y), 0xFFFFFFu) << x << "," << y;
    std::fill(big.bytes.begin(), big.bytes.end(), 0);
    // FillCircle takes no colour argument, so it is set here, and the disc must have the same
    // pixels as the XOR one.
    DrawColour = 0x00FF00;
    FillCircle(40, 40, r);
    ASSERT_EQ(big.Lit(), disc);
  }
  QOR_DetachImageBuffer(0);
}

TEST_F(Primitives, EveryXorFigureTwiceRestoresTheImage) {
  // Several figures reach past the edges, so clipping has to pick the same pixels on both passes.
  const std::function<void()> figures[] = {
      [] { XorLine(-2, 3, 30, 17); },   [] { XorLine(7, 20, 7, -4); },
      [] { XorBox(1, 1, 22, 9); },      [] { XorBox(3, 3, 3, 3); },
      [] { XorFillBox(20, 2, -5, 30); }, [] { XorCircle(12, 12, 9); },
      [] { XorCircle(0, 0, 5); },       [] { XorFillCircle(12, 12, 11); },
      [] { XorFillCircle(23, 23, 4); },
  };
  for (int bits : {32, 8}) {
    ResetImageSlotTable();
    WindowlessImage pic(bits, 24, 24, 3);
    pic.Pattern();
    const std::vector<uint8_t> before = pic.bytes;
    // The figures run one after another on the same picture against a single copy, so one that
    // fails to restore it makes the later ones fail too.
    for (size_t k = 0; k < std::size(figures); ++k) {
      figures[k]();
      // Without this check a figure that draws nothing would pass the restore check below.
      EXPECT_NE(pic.bytes, before) << "figure " << k << " drew nothing";
      figures[k]();
      EXPECT_EQ(pic.bytes, before) << "figure " << k << " at " << bits << " bits";
    }
  }
}

}  // namespace
