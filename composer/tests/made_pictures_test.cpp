// The pictures the composer makes itself: the pitch test chart, read back as
// a person would (its stripes and its labels), and the calibration source.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "composer/made_pictures.h"
#include "qorlib.h"

namespace {

constexpr int W = 300, H = 240;

// Reads the label of a band: the white box at its left, one font pixel a
// square of its height / 16, read cell by cell against the built-in font.
// Column 8 is black in the stripes of every pitch of the test, and white in
// the box's margins above and below the text.
std::string ReadLabel(const std::vector<uint32_t>& p, int y0, int y1) {
  constexpr int Probe = 8;
  int top = y0, bottom = y1 - 1;
  while (top < y1 && p[top * W + Probe] != 0xFFFFFFu) ++top;
  while (bottom > top && p[bottom * W + Probe] != 0xFFFFFFu) --bottom;
  const int scale = (bottom + 1 - top) / (QOR_FontHeight + 2);
  if (scale < 1) return "";
  std::string text;
  for (int n = 0;; ++n) {
    const int left = scale + n * QOR_FontWidth * scale;
    if (left + QOR_FontWidth * scale > W) break;
    uint8_t cell[QOR_FontHeight] = {};
    for (int row = 0; row < QOR_FontHeight; ++row)
      for (int column = 0; column < QOR_FontWidth; ++column) {
        const int x = left + column * scale + scale / 2, y = top + scale + row * scale + scale / 2;
        if (p[y * W + x] == 0) cell[row] |= static_cast<uint8_t>(0x80 >> column);
      }
    int found = 0;
    for (int c = 0x21; c < 0x7F && !found; ++c)
      if (std::equal(cell, cell + QOR_FontHeight, QOR_FontGlyph(c))) found = c;
    if (!found) break;
    text += static_cast<char>(found);
  }
  return text;
}

TEST(PitchChart, EachBandHasItsPitchsStripesAndItsLabel) {
  ComposerState s;
  s.view_num = 2;
  s.pixelGrain = 1;
  s.slant = 0;
  s.AA = 0;
  const PitchTest test{10, 14.5, 1.5};  // 10, 11.5, 13, 14.5
  ASSERT_EQ(test.Bands(), 4);
  std::vector<uint32_t> p(static_cast<size_t>(W) * H, 0x123456u);
  RenderPitchChart(s, test, OutputRows{p.data(), W, W, H});
  for (int k = 0; k < 4; ++k) {
    const double pitch = 10 + 1.5 * k;
    const int y0 = BandStart(k, 4, H), y1 = BandStart(k + 1, 4, H);
    SCOPED_TRACE(pitch);
    EXPECT_EQ(ReadLabel(p, y0, y1), PitchLabel(pitch));
    // Left of the label's box and right of it: white then black in each lens.
    for (int y : {y0, y1 - 1})
      for (int x = 0; x < W; ++x) {
        const double t = (x + 0.5) / pitch - static_cast<int>((x + 0.5) / pitch);
        ASSERT_EQ(p[y * W + x], t < 0.5 ? 0xFFFFFFu : 0u) << x << "," << y;
      }
  }
  EXPECT_EQ(PitchLabel(11.9 + 3 * 0.05), "12.05");
}

TEST(CalibrationSource, NumberedViewsOfDistinctColours) {
  std::set<uint32_t> colours;
  for (int v = 0; v < 40; ++v) colours.insert(CalibrationColour(v));
  EXPECT_EQ(colours.size(), 40u);
  constexpr int Views = 3, ViewWidth = 120;
  std::vector<uint32_t> p(static_cast<size_t>(Views) * ViewWidth * 90);
  FillCalibrationSource(OutputRows{p.data(), Views * ViewWidth, Views * ViewWidth, 90}, Views);
  for (int v = 0; v < Views; ++v) {
    // Its colour at the corners, its number's ink in the middle.
    EXPECT_EQ(p[v * ViewWidth], CalibrationColour(v));
    EXPECT_EQ(p[89 * Views * ViewWidth + (v + 1) * ViewWidth - 1], CalibrationColour(v));
    int ink = 0;
    for (int y = 0; y < 90; ++y)
      for (int x = v * ViewWidth; x < (v + 1) * ViewWidth; ++x) ink += p[y * Views * ViewWidth + x] != CalibrationColour(v);
    EXPECT_GE(ink, 100) << v;  // "1" has the fewest ink pixels: 25, each 2 x 2 here
  }
}

}  // namespace
