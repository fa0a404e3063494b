#include "composer/resample.h"

#include <gtest/gtest.h>

#include "composer/tests/image_fixture.h"

namespace {

// Source pixel (x, y) holds x + (y << 12), so a working pixel names its origin.
struct Resample : ::testing::Test {
  TestImages images;
  ComposerState s;

  void Source(int w, int h) {
    images.Make(SourceSlot, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) images.At(SourceSlot, x, y) = static_cast<uint32_t>(x + (y << 12));
    s.sourceViewWidth = w / s.pic_num;
    s.sourceHeight = h;
  }
  int Column(int k, int j) { return static_cast<int>(images.At(WorkSlot, k, j) & 0xFFF); }
  int Row(int k, int j) { return static_cast<int>(images.At(WorkSlot, k, j) >> 12); }
};

TEST_F(Resample, StereoPairAtTheDefaults) {
  Source(1280, 480);
  images.Make(WorkSlot, 4800, 480);
  ResampleViews(s);
  const int probes[][2] = {{0, 0}, {1, 0}, {3, 0}, {4, 1}, {2399, 639}, {2400, 640}, {4799, 1279}};
  for (const auto& p : probes) {
    EXPECT_EQ(Column(p[0], 0), p[1]) << p[0];
    EXPECT_EQ(Column(p[0], 479), p[1]) << p[0];
  }
  for (int j : {0, 1, 479}) EXPECT_EQ(Row(100, j), j);
  EXPECT_EQ(CurrentImage, WorkSlot);
  EXPECT_EQ(PenX, 4799);
  EXPECT_EQ(PenY, 479);
}

TEST_F(Resample, LeftoverSourceColumnIsNeverRead) {
  Source(1281, 480);
  EXPECT_EQ(s.sourceViewWidth, 640);
  images.Make(WorkSlot, 4800, 480);
  ResampleViews(s);
  int highest = 0;
  for (int k = 0; k < 4800; ++k) highest = std::max(highest, Column(k, 7));
  EXPECT_EQ(highest, 1279);
}

TEST_F(Resample, HalfHeightReadsEveryOtherRow) {
  Source(1280, 480);
  s.height = 240;
  images.Make(WorkSlot, 4800, 240);
  ResampleViews(s);
  for (int j : {0, 1, 100, 239}) EXPECT_EQ(Row(5, j), 2 * j);
}

TEST_F(Resample, GreySourceGivesBlueOnlyWorkingPixels) {
  std::vector<uint8_t> grey = {10, 20, 30, 40};  // one row, already a multiple of 4
  ASSERT_EQ(QOR_AttachImageBuffer(SourceSlot, 8, 4, 1, grey.data()), 0);
  s.pic_num = 2;
  s.width = 1;
  s.height = 1;
  s.sourceViewWidth = 2;
  s.sourceHeight = 1;
  images.Make(WorkSlot, 6, 1, 0xFFFFFF);
  ResampleViews(s);
  const uint32_t expected[6] = {10, 10, 20, 30, 30, 40};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(images.At(WorkSlot, k, 0), expected[k]) << k;
}

TEST_F(Resample, WithoutAWorkingImageTheSourceStaysIntact) {
  Source(64, 8);
  const std::vector<uint32_t> before = images.Pixels(SourceSlot);
  s.width = 16;
  s.height = 8;
  ResampleViews(s);
  EXPECT_EQ(images.Pixels(SourceSlot), before);
}

TEST_F(Resample, SmallerWorkingImageIsFilledWithinItsBounds) {
  // A working image that could not be made as large as asked (or a reused
  // slot): only its own pixels are written, even for a huge pic_num.
  Source(1280, 480);
  images.Make(WorkSlot, 100, 10);
  s.pic_num = 400000;
  ResampleViews(s);
  EXPECT_EQ(Column(99, 9), 26);  // sx is still 640 / 2400
  EXPECT_EQ(Row(99, 9), 9);
}

}  // namespace
