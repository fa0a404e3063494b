// The colour models against worked values, both directions.
#include <gtest/gtest.h>

#include "tools/colour_models.h"

namespace {

TEST(ColourModels, HsvOfTheWorkedColours) {
  const struct { int colour, h, s, v; } cases[] = {
      {0xFF0000, 0, 255, 255},   {0x00FF00, 120, 255, 255}, {0x0000FF, 240, 255, 255},
      {0xFFFF00, 60, 255, 255},  {0x00FFFF, 180, 255, 255}, {0xFF00FF, 300, 255, 255},
      {0x808080, 0, 0, 128},     {0x804020, 20, 96, 128},   {0x123456, 210, 68, 86},
      {0x000000, 0, 0, 0},       {0xFF0080, 329, 255, 255},  // max R, min G
  };
  for (const auto& c : cases) {
    const Hsv hsv = RgbToHsv(c.colour);
    EXPECT_EQ(hsv.h, c.h) << std::hex << c.colour;
    EXPECT_EQ(hsv.s, c.s) << std::hex << c.colour;
    EXPECT_EQ(hsv.v, c.v) << std::hex << c.colour;
    EXPECT_EQ(HueOf(c.colour), c.h);
    EXPECT_EQ(SaturationOf(c.colour), c.s);
    EXPECT_EQ(ValueOf(c.colour), c.v);
  }
}

TEST(ColourModels, HsvInverse) {
  const struct { int v, s, h, colour; } cases[] = {
      {128, 96, 20, 0x804020},   // the round trip of 0x804020
      {255, 255, 0, 0xFF0000},   {255, 255, 240, 0x0000FF}, {86, 68, 210, 0x123456},
      {100, 200, 0, 0x640000},   // S above V: m = 0
      {128, 0, 200, 0x808080},
  };
  for (const auto& c : cases) EXPECT_EQ(HsvToRgb(c.v, c.s, c.h), c.colour) << c.v << " " << c.s << " " << c.h;
  // Every hue round-trips through saturated colours of full value.
  for (int h = 0; h < 360; h += 60) EXPECT_EQ(HueOf(HsvToRgb(255, 255, h)), h);
}

TEST(ColourModels, ForwardTransforms) {
  const struct { int colour, y, cr, cb, u, v, i, q; } cases[] = {
      {0xFF0000, 76, 128, -42, -36, 157, 152, 53},
      {0x0000FF, 29, -20, 128, 111, -25, -81, 74},
      {0xFFFFFF, 255, 0, 0, 0, 0, 0, 0},
      {0x000000, 0, 0, 0, 0, 0, 0, 0},
      {0x808080, 128, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour);
    const YCrCb a = RgbToYCrCb(c.colour);
    const Yuv b = RgbToYuv(c.colour);
    const Yiq d = RgbToYiq(c.colour);
    EXPECT_EQ(LuminanceOf(c.colour), c.y);
    EXPECT_EQ(a.y, c.y);
    EXPECT_EQ(b.y, c.y);
    EXPECT_EQ(d.y, c.y);
    EXPECT_EQ(a.cr, c.cr);
    EXPECT_EQ(a.cb, c.cb);
    EXPECT_EQ(b.u, c.u);
    EXPECT_EQ(b.v, c.v);
    EXPECT_EQ(d.i, c.i);
    EXPECT_EQ(d.q, c.q);
  }
  for (int g = 0; g < 256; ++g) {  // every grey has no chroma, in every model
    const int grey = g * 0x010101;
    EXPECT_EQ(RgbToYiq(grey).i, 0) << g;
    EXPECT_EQ(RgbToYCrCb(grey).cr | RgbToYCrCb(grey).cb | RgbToYuv(grey).u | RgbToYuv(grey).v | RgbToYiq(grey).q, 0) << g;
    EXPECT_EQ(RgbToHsv(grey).h | RgbToHsv(grey).s, 0) << g;
  }
}

TEST(ColourModels, InverseTransformsClampEachComponent) {
  // The forward values of pure red and pure blue come back with their
  // negative components clamped to 0 and the rounding of the fixed point.
  const struct { int result, colour; } cases[] = {
      {YCrCbToRgb(76, 128, -42), 0xFF0002}, {YCrCbToRgb(29, -20, 128), 0x0100FF},
      {YuvToRgb(76, -36, 157), 0xFF0003},   {YuvToRgb(29, 111, -25), 0x0100FE},
      {YiqToRgb(76, 152, 53), 0xFF0000},    {YiqToRgb(29, -81, 74), 0x0100FE},
      {YCrCbToRgb(128, 60, -60), 0xD46A16}, {YiqToRgb(100, -20, 30), 0x6555B1},
      {YCrCbToRgb(128, 0, 0), 0x808080},    {YuvToRgb(0, 0, 0), 0},
      {YCrCbToRgb(300, 0, 0), 0xFFFFFF},    {YCrCbToRgb(-5, 0, 0), 0},
  };
  for (size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(cases[k].result, cases[k].colour) << "case " << k;
}

}  // namespace
