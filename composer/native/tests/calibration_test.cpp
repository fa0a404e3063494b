// The pitch calibration sample, rendered as the composer renders it with
// anti-aliasing off: nothing but its views' white and black and the frame's
// grey, with the views in stripes slanted one sub-pixel per row and as wide as
// the pitch asks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "composer/native/picture_files.h"
#include "composer/options.h"
#include "composer/render.h"
#include "composer/windowless_render.h"
#include "image/slot_table.h"
#include "qorlib.h"

namespace {

// The view of the stable renderer's column d: stripe k of pitch / views
// sub-pixels ends where the column count reaches trunc((k + 1) P).
int ViewOfColumn(long long d, double P, int views) {
  long long stripe = 0;
  while (static_cast<long long>((stripe + 1) * P) <= d) ++stripe;
  return static_cast<int>(stripe % views);
}

TEST(PitchCalibration, RendersAsFlatStripesOfItsTwoViews) {
  PicturePixels source;
  ASSERT_EQ(ReadPicture(QOR_SOURCE_DIR "/samples/pitch_calibration.png", source), "");
  ASSERT_EQ(source.width, 1280);
  ASSERT_EQ(source.height, 480);
  for (const char* pitch : {"17.33", "12.5"}) {
    const ComposerState s = ParseCommandLine({"--no-aa", "--pitch", pitch}, false).start;
    ResetImageSlotTable();
    QOR_AttachImageBuffer(SourceSlot, 32, source.width, source.height, source.pixels.data());
    ASSERT_EQ(RenderWithoutWindows(s), WindowlessDone);
    const ImageRows out = RowsOf(OutputSlot);
    const int W = s.width, H = s.height, VW = 3 * W, half = s.view_num / 2;
    const double P = s.pitch / s.view_num;
    int checked = 0, wrong = 0;
    std::set<int> values;
    for (int y = 0; y < H; ++y)
      for (int q = 0; q < 3 * W; ++q) {
        const int value = static_cast<int>(out.bits[static_cast<size_t>(y) * W + q / 3] >> (16 - 8 * (q % 3)) & 255);
        values.insert(value);
        // Sub-pixel q of row y shows column d of the stripe pattern, taken
        // from its view at working column q - y % 3 - half of working row
        // y - y % 3.
        const long long d = static_cast<long long>(q) - y - half;
        const int column = q - y % 3 - half, row = y - y % 3;
        const bool inside = d >= 0 && column >= 12 && column < VW - 12 && row >= 3 && row < 477;
        if (!inside) continue;
        ++checked;
        wrong += value != (ViewOfColumn(d, P, s.view_num) == 0 ? 255 : 0);
      }
    EXPECT_EQ(values, (std::set<int>{0, 128, 255})) << "pitch " << pitch;
    EXPECT_GT(checked, W * H * 2) << "pitch " << pitch;
    EXPECT_EQ(wrong, 0) << "pitch " << pitch;
    ReleaseWindowlessRender();
  }
  ResetImageSlotTable();
}

}  // namespace
