// The any-slant renderer as the composer runs it: through its slots, and
// without windows, where it reads the views through the source itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "composer/control.h"
#include "composer/panel_order.h"
#include "composer/render.h"
#include "composer/slant_render.h"
#include "composer/tests/image_fixture.h"
#include "composer/windowless_render.h"

namespace {

// A source of `pictures` views side by side, every pixel its own.
void MakeSource(TestImages& images, int width, int height) {
  images.Make(SourceSlot, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) images.At(SourceSlot, x, y) = (static_cast<uint32_t>(x * 2654435761u + y * 97u) >> 8) & 0xFFFFFFu;
}

// The composer's windowed path: resample into a working image, render.
std::vector<uint32_t> Windowed(const ComposerState& start, int sourceWidth, int sourceHeight) {
  TestImages images;
  MakeSource(images, sourceWidth, sourceHeight);
  ComposerState s = start;
  s.sourceViewWidth = sourceWidth / s.pic_num;
  s.sourceHeight = sourceHeight;
  images.Make(WorkSlot, 3 * s.pic_num * s.width, s.height);
  ResampleForPanel(s);
  images.Make(OutputSlot, s.width, s.height);
  RenderForPanel(s);
  return images.Pixels(OutputSlot);
}

std::vector<uint32_t> Windowless(const ComposerState& start, int sourceWidth, int sourceHeight) {
  TestImages images;
  MakeSource(images, sourceWidth, sourceHeight);
  const std::vector<uint32_t> source = images.Pixels(SourceSlot);
  EXPECT_EQ(RenderWithoutWindows(start), WindowlessDone);
  const ImageRows v = RowsOf(static_cast<int>(CurrentImage));
  std::vector<uint32_t> out(v.bits, v.bits + v.width * v.height);
  ReleaseWindowlessRender();
  EXPECT_EQ(images.Pixels(SourceSlot), source) << "the source is left as it was";
  return out;
}

TEST(SlantRender, WithoutWindowsAsWithThem) {
  // Sources narrower and wider than the views, both grains, both orders of
  // sub-pixels, more views than pictures.
  struct Case {
    int sourceWidth, sourceHeight, pictures, views;
    bool pixelGrain, bgr;
  };
  for (const Case& k : {Case{90, 40, 2, 2, false, false}, Case{1000, 7, 3, 4, true, false}, Case{61, 80, 2, 3, false, true},
                        Case{640, 33, 4, 4, true, true}}) {
    ComposerState s;
    s.width = 37;
    s.height = 29;
    s.pic_num = k.pictures;
    s.view_num = k.views;
    s.pitch = 9.7;
    s.slant = -0.7;
    s.phase = 3.5;
    s.anySlant = 1;
    s.pixelGrain = k.pixelGrain;
    s.bgr = k.bgr;
    SCOPED_TRACE(k.sourceWidth);
    const std::vector<uint32_t> windowed = Windowed(s, k.sourceWidth, k.sourceHeight);
    EXPECT_EQ(Windowless(s, k.sourceWidth, k.sourceHeight), windowed);
    // Not the stable renderer's picture.
    s.anySlant = 0;
    EXPECT_NE(Windowed(s, k.sourceWidth, k.sourceHeight), windowed);
  }
}

TEST(SlantRender, TheButtonsOfTheOtherRenderersLeaveIt) {
  ComposerState s;
  s.anySlant = 1;
  PressButton(s, ButtonStable);
  EXPECT_EQ(s.anySlant, 0);
  s.anySlant = 1;
  PressButton(s, ButtonBeta);
  EXPECT_EQ(s.anySlant, 0);
  EXPECT_EQ(s.betaRenderer, 1);
}

}  // namespace
