#include "composer/render.h"
#include "composer/render_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "composer/tests/image_fixture.h"

namespace {

constexpr uint32_t Red = 0xFF0000, Blue = 0x0000FF, White = 0xFFFFFF;

// pitch 5, two views, two pictures, 4 x 3 output: view 0 red, view 1 blue.
struct WorkedExample : ::testing::Test {
  TestImages images;
  ComposerState s;

  void SetUp() override {
    s.pitch = 5.0;
    s.width = 4;
    s.height = 3;
    images.Make(WorkSlot, 24, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 24; ++x) images.At(WorkSlot, x, y) = x < 12 ? Red : Blue;
    images.Make(OutputSlot, 4, 3);
  }
  // Every working pixel holds its column + 1 in all three channels, so an
  // unblended output sub-pixel shows which column it sampled.
  void Ramp() {
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 24; ++x) images.At(WorkSlot, x, y) = (x + 1) * 0x010101u;
  }
  std::vector<uint32_t> Row(int y) {
    return {images.At(OutputSlot, 0, y), images.At(OutputSlot, 1, y), images.At(OutputSlot, 2, y),
            images.At(OutputSlot, 3, y)};
  }
};

TEST_F(WorkedExample, StableColumnWalk) {
  struct Expected { int v, c, width; double R; bool blend; double f; };
  const Expected table[12] = {
      {0, 0, 1, 5, false, 0},   {0, 1, 1, 5, false, 0},   {1, 0, 2, 5, true, 0.5},
      {1, 1, 2, 5, false, 0},   {1, 2, 2, 5, false, 0},   {0, 0, 1, 7.5, true, 0},
      {0, 1, 1, 7.5, false, 0}, {1, 0, 2, 7.5, true, 0.5}, {1, 1, 2, 7.5, false, 0},
      {1, 2, 2, 7.5, false, 0}, {0, 0, 1, 12.5, true, 0}, {0, 1, 1, 12.5, false, 0}};
  StableColumns walk(5.0, 2, 12, 0);
  StableColumn col;
  for (int d = 0; d < 12; ++d) {
    ASSERT_TRUE(walk.Next(col)) << d;
    const Expected& e = table[d];
    EXPECT_EQ(col.d, d);
    EXPECT_EQ(col.v, e.v) << d;
    EXPECT_EQ(col.c, e.c) << d;
    EXPECT_EQ(col.width, e.width) << d;
    EXPECT_EQ(col.R, e.R) << d;
    EXPECT_EQ(col.blend, e.blend) << d;
    if (e.blend) { EXPECT_EQ(col.f, e.f) << d; }
  }
  EXPECT_FALSE(walk.Next(col));  // the rest of the last lens writes nothing
}

TEST_F(WorkedExample, StableReverseRows) {
  RenderStable(s, 24);
  EXPECT_EQ(Row(0), (std::vector<uint32_t>{0x000000, 0x7F00FF, 0xFF007F, 0x000000}));
  EXPECT_EQ(Row(1), (std::vector<uint32_t>{0x000000, 0xFF00FF, 0x000000, 0x7F00FF}));
  EXPECT_EQ(Row(2), (std::vector<uint32_t>{0x000000, 0xFF007F, 0x000000, 0xFF00FF}));
  EXPECT_EQ(CurrentImage, OutputSlot);
}

TEST_F(WorkedExample, StableWithoutAntiAliasingWritesPlainSamples) {
  s.AA = 0;
  RenderStable(s, 24);
  EXPECT_EQ(Row(0), (std::vector<uint32_t>{0x000000, 0x0000FF, 0xFF00FF, 0x000000}));
}

TEST_F(WorkedExample, StableSampleColumnsInBothModes) {
  Ramp();
  s.AA = 0;
  const int reverse[11] = {0, 1, 14, 15, 16, 5, 6, 19, 20, 21, 10};
  const int normal[11] = {5, 0, 17, 15, 12, 7, 2, 19, 17, 14, 12};
  for (int mode = 0; mode < 2; ++mode) {
    s.lenticularNormal = mode;
    RenderStable(s, 24);
    const int* x = mode ? normal : reverse;
    for (int d = 0; d < 11; ++d)  // row 0 shows column d at sub-pixel d + 1
      EXPECT_EQ(images.Subpixel(OutputSlot, d + 1, 0), x[d] + 1) << "mode " << mode << " d " << d;
  }
}

TEST_F(WorkedExample, NormalModeOneColumnStripeSamplesZeroAndStillBlends) {
  // pitch 3 gives stripes of 1.5: view 0 of each lens gets one column, whose
  // widths entry is 0.
  Ramp();
  s.pitch = 3.0;
  s.lenticularNormal = 1;
  RenderStable(s, 24);
  EXPECT_EQ(images.Subpixel(OutputSlot, 1, 0), 0);      // d 0: no read
  EXPECT_EQ(images.Subpixel(OutputSlot, 2, 0), 16 / 2);  // column 15 blended with that 0
  EXPECT_EQ(images.Subpixel(OutputSlot, 3, 0), 13);      // column 12
  EXPECT_EQ(images.Subpixel(OutputSlot, 4, 0), 0);
}

TEST_F(WorkedExample, BetaRowsAndViewTable) {
  for (int aa = 0; aa < 2; ++aa) {
    s.AA = aa;  // the Beta renderer blends whatever AA says
    RenderBeta(s);
    EXPECT_EQ(Row(0), (std::vector<uint32_t>{0x0000FF, 0x7F00FF, 0x00007F, 0xFF00FF}));
    EXPECT_EQ(Row(1), (std::vector<uint32_t>{0x0000FF, 0x000000, 0x0000FF, 0x7F00FF}));
    EXPECT_EQ(Row(2), (std::vector<uint32_t>{0x0000FF, 0x00007F, 0xFF00FF, 0x000000}));
  }
  const BetaViewTable t = LastBetaViewTable();
  ASSERT_EQ(t.size, 15);
  const int views[15] = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1};
  for (int j = 0; j < 15; ++j) {
    EXPECT_EQ(t.viewIndex[j], views[j]) << j;
    const bool boundary = j == 2 || j == 5 || j == 7 || j == 10 || j == 12;
    EXPECT_EQ(t.isBoundary[j], boundary ? 1 : 0) << j;
    if (boundary) { EXPECT_EQ(t.boundaryFraction[j], j == 5 || j == 10 ? 0.0 : 0.5) << j; }
  }
  EXPECT_EQ(CurrentImage, OutputSlot);
}

TEST_F(WorkedExample, BetaSavesTheBlendedSample) {
  // One view, pitch 1.25: boundaries at 1, 2 and 3 in a row, so the sample
  // saved at 2 and 3 has itself been blended.
  s.pitch = 1.25;
  s.view_num = 1;
  s.width = 2;
  images.Make(WorkSlot, 6, 3);
  images.At(WorkSlot, 2, 0) = 200 * 0x010101u;
  images.Make(OutputSlot, 2, 3);
  RenderBeta(s);
  // Samples 0, 0, 150 (200 after 0 at .25), 75 (0 after 150 at .5), 56, 0.
  EXPECT_EQ(images.At(OutputSlot, 0, 0), 0x000096u);
  EXPECT_EQ(images.At(OutputSlot, 1, 0), 0x4B3800u);
}

TEST(BlendColours, MixesEachChannelAndTruncates) {
  EXPECT_EQ(BlendColours(0xFF0000, 0x0000FF, 0.5), 0x7F007F);
  EXPECT_EQ(BlendColours(0x123456, 0xABCDEF, 0.0), 0x123456);
  EXPECT_EQ(BlendColours(0xFF123456, 0x00ABCDEF, 0.0), 0x123456);  // top byte dropped
  EXPECT_EQ(BlendColours(0x0A0A0A, 0x141414, 0.25), 0x0C0C0C);    // 12.5 truncates to 12
  // Out-of-range weights (from odd pitches) stay within the channel.
  EXPECT_EQ(BlendColours(0xFFFFFF, 0, -1.0), 0xFFFFFF);
  EXPECT_EQ(BlendColours(0xFFFFFF, 0, std::nan("")), 0);
}

TEST(WriteSubpixelColumn, ReplacesOneChannelPerRowAndClearsTheTopByte) {
  TestImages images;
  images.Make(OutputSlot, 3, 6, 0xAA123456);
  QOR_SelectImage(OutputSlot);
  WriteSubpixelColumn(2, 0xFFEEDD, 0);  // (2, row 0), (3, row 1), (4, row 2)
  EXPECT_EQ(images.At(OutputSlot, 0, 0), 0x001234DDu);
  EXPECT_EQ(images.At(OutputSlot, 1, 1), 0x00FF3456u);
  EXPECT_EQ(images.At(OutputSlot, 1, 2), 0x0012EE56u);
  EXPECT_EQ(images.At(OutputSlot, 1, 0), 0xAA123456u);
  WriteSubpixelColumn(8, 0xFFFFFF, 0);  // sub-pixels 9 and 10 lie right of the image
  EXPECT_EQ(images.At(OutputSlot, 2, 0), 0x001234FFu);
  WriteSubpixelColumn(-2, 0x000000, 1);  // -2 and -1 lie left of the image, 0 is on row 5
  EXPECT_EQ(images.At(OutputSlot, 0, 5), 0x00003456u);
  EXPECT_EQ(images.At(OutputSlot, 0, 3), 0xAA123456u);
  EXPECT_EQ(images.At(OutputSlot, 0, 4), 0xAA123456u);
}

// Output W x H over a white working image of two views.
struct WhiteViews : ::testing::Test {
  TestImages images;
  ComposerState s;
  void Make(int w, int h, uint32_t outputFill = 0) {
    s.width = w;
    s.height = h;
    images.Make(WorkSlot, 6 * w, h, White);
    images.Make(OutputSlot, w, h, outputFill);
  }
};

TEST_F(WhiteViews, DefaultsStripesAndStatusLines) {
  const int starts[7] = {0, 8, 17, 25, 34, 43, 51};
  StableColumns walk(17.33, 2, 2400, 0);
  StableColumn col;
  for (int stripe = 0; stripe < 6; ++stripe)
    for (int d = starts[stripe]; d < starts[stripe + 1]; ++d) {
      ASSERT_TRUE(walk.Next(col));
      EXPECT_EQ(col.d, d);
      EXPECT_EQ(col.v, stripe % 2) << d;
      EXPECT_EQ(col.c, d - starts[stripe]) << d;
    }
  // Boundaries are summed one stripe at a time: the 200th is just below 1733,
  // so column 1732 already opens the next stripe.
  double B = 8.665;
  for (int k = 1; k < 200; ++k) B += 8.665;
  EXPECT_EQ(B, 1732.9999999999955);
  while (walk.Next(col) && col.d < 1731) {}
  EXPECT_EQ(col.d, 1731);
  EXPECT_EQ(col.v, 1);
  ASSERT_TRUE(walk.Next(col));
  EXPECT_EQ(col.v, 0);
  EXPECT_EQ(col.c, 0);
  EXPECT_TRUE(col.blend);
  EXPECT_EQ(col.f, B - 1732);

  const StatusLines lines = StableStatusLines(s);
  const char* expected[8] = {"pitch: 17.330000\n", "dt: 8.665000\n", "pic_num: 2\n",
                             "view_num: 2\n",      "gap: 0\n",        "pos: 0\n",
                             "AA: on\n",           "lenticular: reverse\n"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[i], expected[i]);
  s.AA = 0;
  s.lenticularNormal = 1;
  EXPECT_EQ(StableStatusLines(s)[6], "AA: off\n");
  EXPECT_EQ(StableStatusLines(s)[7], "lenticular: normal\n");
}

TEST_F(WhiteViews, StableLeavesABlackTriangle) {
  Make(200, 480);
  RenderStable(s, 1200);
  for (int y : {0, 1, 2, 240, 479}) {
    const int black = y + 1;  // view_num / 2 = 1
    for (int q = 0; q < 600; ++q)
      ASSERT_EQ(images.Subpixel(OutputSlot, q, y), q < black ? 0 : 255) << "row " << y << " q " << q;
  }
}

TEST_F(WhiteViews, BetaBlacksOnlyTheUnwrittenCorners) {
  Make(200, 480);
  RenderBeta(s);
  for (int y = 0; y < 480; ++y) {
    const int black = y % 3;
    for (int q = 0; q < 600; ++q)
      ASSERT_EQ(images.Subpixel(OutputSlot, q, y), q < black ? 0 : 255) << "row " << y << " q " << q;
  }
}

TEST_F(WhiteViews, HeightNotAMultipleOfThree) {
  for (int h : {4, 5}) {
    Make(4, h, 0x123456);
    RenderStable(s, 24);
    for (int y = 3; y < h; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(images.At(OutputSlot, x, y), 0u) << h;
    EXPECT_EQ(images.At(OutputSlot, 3, 2), White);
    Make(4, h, 0x123456);
    RenderBeta(s);
    for (int y = 3; y < h; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(images.At(OutputSlot, x, y), 0x123456u) << h;
    EXPECT_EQ(images.At(OutputSlot, 3, 2), White);
  }
}

TEST_F(WhiteViews, ThirdViewOfTwoPicturesIsBlackButForItsBlend) {
  Make(40, 6);
  s.view_num = 3;
  for (int aa = 0; aa < 2; ++aa) {
    s.AA = aa;
    RenderStable(s, 240);
    StableColumns walk(s.pitch, 3, 120, 1);
    StableColumn col;
    int seen = 0;
    while (walk.Next(col)) {
      const int shown = images.Subpixel(OutputSlot, col.d + 1, 0);
      int expected = 255;
      if (col.v == 2) expected = col.blend && aa ? TruncToInt(255 * col.f) : 0;
      else if (col.blend && aa && col.v == 0) expected = TruncToInt(255 * (1.0 - col.f));
      EXPECT_EQ(shown, expected) << "aa " << aa << " d " << col.d;
      seen += col.v == 2;
    }
    EXPECT_GT(seen, 10);
  }
}

TEST_F(WhiteViews, ShiftedViewsMatchTheColumnByColumnDefinition) {
  // pos moves the stripes of every view but view 0, partly left of the
  // image; the reference writes column after column, as the walk gives them.
  Make(20, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 120; ++x) images.At(WorkSlot, x, y) = static_cast<uint32_t>(x * 0x020301 + y * 0x010000);
  s.pitch = 7.3;
  s.view_num = 3;
  s.AA = 0;
  s.lenticularNormal = 0;
  const int half = s.view_num / 2;
  for (int pos : {-40, -7, -1, 0, 2, 5}) {
    images.Make(OutputSlot, 20, 12);
    StableColumns walk(s.pitch, s.view_num, 60, half + std::min(0, pos));
    StableColumn col;
    while (walk.Next(col))
      for (int i = 0; i < 4; ++i) {
        const int x = col.d + col.v * 60 + 3 * i;
        const uint32_t sample = x < 120 ? images.At(WorkSlot, x, 3 * i) : 0;
        QOR_SelectImage(OutputSlot);
        WriteSubpixelColumn(half + col.d + (col.v ? pos : 0) + 3 * i, static_cast<int>(sample), i);
      }
    const std::vector<uint32_t> expected = images.Pixels(OutputSlot);

    images.Make(OutputSlot, 20, 12, 0x123456);
    s.pos = pos;
    RenderStable(s, 120);
    EXPECT_EQ(images.Pixels(OutputSlot), expected) << "pos " << pos;
  }
}

TEST_F(WhiteViews, OddParametersStayInsideTheImages) {
  // Typed pitches are adopted as they come; none may hang or write outside.
  Make(40, 9);
  for (double pitch : {0.0, -3.0, 1e-9, 1e12, std::nan(""), HUGE_VAL}) {
    s.pitch = pitch;
    for (int normal = 0; normal < 2; ++normal) {
      s.lenticularNormal = normal;
      RenderStable(s, 240);
      RenderBeta(s);
    }
  }
  s.pitch = 17.33;
  s.view_num = 1000000000;  // every stripe lies right of the image
  RenderStable(s, 240);
  RenderBeta(s);
  SUCCEED();
}

TEST_F(WhiteViews, WithoutTheWorkingOrTheOutputImageNoImageChanges) {
  // The user may close either window during a run; the current image may
  // then be any of the three.
  for (int missing : {WorkSlot, OutputSlot})
    for (int current : {SourceSlot, WorkSlot, OutputSlot}) {
      if (current == missing) continue;
      for (int beta = 0; beta < 2; ++beta) {
        Make(8, 6, 0x123456);
        images.Make(SourceSlot, 20, 6, 0x654321);
        images.Free(missing);
        std::vector<uint32_t> before[3];
        for (int slot : {SourceSlot, WorkSlot, OutputSlot})
          if (slot != missing) before[slot] = images.Pixels(slot);
        QOR_SelectImage(current);
        if (beta) RenderBeta(s);
        else RenderStable(s, 48);
        for (int slot : {SourceSlot, WorkSlot, OutputSlot})
          if (slot != missing) {
            EXPECT_EQ(images.Pixels(slot), before[slot])
                << "slot " << slot << " changed; missing " << missing << ", current " << current << ", beta " << beta;
          }
      }
    }
}

}  // namespace
