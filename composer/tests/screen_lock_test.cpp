// The lens grid anchored to the screen: with a phase from the output's
// place, which view a screen sub-pixel shows (blends included) depends only
// on where it is on the screen; without one, nothing changes.
#include <gtest/gtest.h>

#include <vector>

#include "composer/control.h"
#include "composer/panel_order.h"
#include "composer/render.h"
#include "composer/tests/image_fixture.h"

namespace {

constexpr int W = 60, H = 30, ScreenHeight = 1080;

// Left view white, right view black; the output placed with its client area
// at screen (x, y): the sub-pixels of each row, by screen sub-pixel column.
struct Placed {
  int x, y;
  std::vector<std::vector<int>> rows;  // rows[y][q]
};

// The working image of a white left view and a black right one, an output
// image, and the state that renders them.
ComposerState WhiteAndBlack(TestImages& images, bool beta) {
  images.Make(WorkSlot, 3 * 2 * W, H);
  for (int row = 0; row < H; ++row)
    for (int c = 0; c < 3 * W; ++c) images.At(WorkSlot, c, row) = 0xFFFFFF;
  images.Make(OutputSlot, W, H);
  ComposerState s;
  s.width = W;
  s.height = H;
  s.betaRenderer = beta ? 1 : 0;
  return s;
}

Placed RenderAt(bool beta, bool aa, int x, int y) {
  TestImages images;
  ComposerState s = WhiteAndBlack(images, beta);
  s.pitch = 7.37;
  s.AA = aa ? 1 : 0;
  s.screenPhase = ScreenPhase(x, y, 0, 0, ScreenHeight);
  RenderForPanel(s);
  Placed p{x, y, {}};
  for (int row = 0; row < 3 * (H / 3); ++row) {
    p.rows.emplace_back();
    for (int q = 0; q < 3 * W; ++q) p.rows.back().push_back(images.Subpixel(OutputSlot, q, row));
  }
  return p;
}

// Whether the renderer wrote sub-pixel q of row y (the stable renderer never
// writes left of its slanted start, and blends its first column with black).
bool Written(bool beta, int q, int y) { return beta ? q >= 2 : q > 1 + y; }

TEST(ScreenLock, StripesStandStillOnTheScreenWhereverTheOutputMoves) {
  for (bool beta : {false, true})
    for (bool aa : {true, false}) {
      SCOPED_TRACE(std::string(beta ? "Beta" : "stable") + (aa ? ", AA" : ", no AA"));
      const Placed base = RenderAt(beta, aa, 100, 60);
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{3, 5}, std::pair{-7, 2},
                                   std::pair{11, -4}, std::pair{-1, -1}}) {
        const Placed moved = RenderAt(beta, aa, 100 + dx, 60 + dy);
        int compared = 0, differing = 0;
        for (int y = 0; y < static_cast<int>(base.rows.size()); ++y)
          for (int q = 0; q < 3 * W; ++q) {
            // The same screen sub-pixel in the moved output.
            const int my = y - dy, mq = q - 3 * dx;
            if (my < 0 || my >= static_cast<int>(moved.rows.size()) || mq < 0 || mq >= 3 * W) continue;
            if (!Written(beta, q, y) || !Written(beta, mq, my)) continue;
            const int was = base.rows[y][q], is = moved.rows[my][mq];
            // Beta blends at row positions rather than along the slant: its
            // blended sub-pixels may move with the output; its views do not.
            if (beta && (was % 255 != 0 || is % 255 != 0)) continue;
            ++compared;
            differing += was != is;
          }
        EXPECT_GT(compared, 1000) << dx << "," << dy;
        // A Beta blend at a boundary whose fraction is 0 comes out unmixed,
        // as the view before it, wherever the row position puts it.
        if (beta) EXPECT_LE(differing, compared / 100) << dx << "," << dy;
        else EXPECT_EQ(differing, 0) << dx << "," << dy;
      }
    }
}

TEST(ScreenLock, UnlockedRendersAreTheUsualOnes) {
  // Phase 0 is the grid anchored to the output; a phase moves it.
  for (bool beta : {false, true}) {
    TestImages images;
    ComposerState s = WhiteAndBlack(images, beta);
    RenderForPanel(s);
    const std::vector<uint32_t> usual = images.Pixels(OutputSlot);
    s.screenPhase = 5;
    RenderForPanel(s);
    EXPECT_NE(images.Pixels(OutputSlot), usual);
    s.screenPhase = 0;
    RenderForPanel(s);
    EXPECT_EQ(images.Pixels(OutputSlot), usual);
  }
}

TEST(ScreenLock, ThePhaseCountsSlantedColumnsFromTheScreensLowerLeft) {
  EXPECT_EQ(ScreenPhase(0, 1080, 0, 0, 1080), 0);
  EXPECT_EQ(ScreenPhase(1, 1080, 0, 0, 1080), 3);   // a pixel right: three sub-pixels
  EXPECT_EQ(ScreenPhase(0, 1079, 0, 0, 1080), 1);   // a row up: one
  EXPECT_EQ(ScreenPhase(-1920, 0, -1920, 0, 1080), 1080);  // a monitor left of the primary
  EXPECT_EQ(ScreenPhase(-5, 100, 0, 0, 1080), 965);
  EXPECT_EQ(ScreenPhase(0, 2000, 0, 0, 1080), 0);    // below the screen: no phase reaches
}

// The walk with a phase is the walk without one, from that column on.
TEST(ScreenLock, APhasedWalkIsTheWalkFromThatColumn) {
  for (int phase : {1, 7, 250}) {
    StableColumns whole(17.33, 2, 600 + phase, 0), phased(17.33, 2, 600, 0, -1, phase);
    StableColumn a, b;
    for (int d = 0; d < phase; ++d) ASSERT_TRUE(whole.Next(a));
    for (int d = 0; d < 590; ++d) {
      ASSERT_TRUE(whole.Next(a));
      ASSERT_TRUE(phased.Next(b));
      EXPECT_EQ(b.d, a.d - phase);
      EXPECT_EQ(b.v, a.v);
      EXPECT_EQ(b.c, a.c);
      EXPECT_EQ(b.blend, a.blend);
      EXPECT_EQ(b.R, a.R - phase);
    }
  }
}

}  // namespace
