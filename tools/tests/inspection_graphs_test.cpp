// The inspection graphs drawn into windowless images: where each curve of a
// profile lands, the CrCb plane's points and segments, the graph sizes and
// titles, the slot search and the buffers.
#include <gtest/gtest.h>

#include <vector>

#include "image/slot_table.h"
#include "image/tests/windowless_image.h"
#include "tools/inspection_graphs.h"
#include "tools/pixels.h"
#include "tools/text_cursor.h"

namespace {

// Plots known pixel rows and blocks into memory images and reads the result back pixel by pixel.
// SetUp empties the slot table and the text state, a test then makes a WindowlessImage, and the
// plot calls, which take no image argument, draw into it. The helpers turn the graph into colour
// lists and position sets, so a test can compare a whole region and catch a stray pixel as well as
// a missing one. The last tests need no graph image: they check sizes, titles, the slot search and
// the buffers through what the calls return.
class InspectionGraphs : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetImageSlotTable();
    // The plots leave their label colour and label column behind in this global state, so it must
    // be reset between tests.
    ResetTextDrawingState();
  }
  // The colours of graph row y from column x0 to x0 + n - 1.
  static std::vector<uint32_t> Row(const WindowlessImage& g, int y, int x0, int n) {
    std::vector<uint32_t> r;
    for (int x = x0; x < x0 + n; ++x) r.push_back(g.Word(x, y));
    return r;
  }
  // Lit pixels at or right of column x0 (the curves; the labels stand left of it).
  static PixelSet LitFrom(const WindowlessImage& g, int x0) {
    PixelSet s;
    for (const auto& p : g.Lit())
      if (p.first >= x0) s.insert(p);
    return s;
  }
  static PixelSet RowSet(int y, int x0, int n) {
    PixelSet s;
    for (int x = x0; x < x0 + n; ++x) s.insert({x, y});
    return s;
  }
};

TEST_F(InspectionGraphs, ProfilesOfBlackWhiteAndBlueRowsLandOnTheirRows) {
  constexpr int w = 16;
  struct Line {
    int y;
    uint32_t colour;  // of the curve drawn last on that row
  };
  // A value lands on row 127 - value * 127 / range in whole numbers: hue 240 gives 240 * 127 / 359
  // = 84, so row 43, while 0 lands on row 127 and the top of the range on row 0. Curves that share
  // a row cover each other, hence one Line for a row, with the colour drawn last.
  const struct {
    GraphKind kind;
    uint32_t pixel;
    std::vector<Line> lines;
  } cases[] = {
      {GraphKind::LineRgb, 0x000000, {{127, 0x0000FF}}},  // R, G and B all at the bottom; B drawn last
      {GraphKind::LineRgb, 0xFFFFFF, {{0, 0x0000FF}}},
      {GraphKind::LineHsv, 0x000000, {{127, 0x00FFFF}}},
      {GraphKind::LineHsv, 0xFFFFFF, {{0, 0x00FFFF}, {127, 0xFF00FF}}},  // V on top; H and S at the bottom
      {GraphKind::LineHsv, 0x0000FF, {{0, 0x00FFFF}, {43, 0xFFFF00}}},   // H 240 of 359
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " of " << std::hex << c.pixel);
    const GraphSize size = GraphSizeFor(c.kind, w);
    // The 12 extra columns hold the labels, so the value of pixel x is plotted at column 12 + x.
    ASSERT_EQ(size.width, w + 12);
    WindowlessImage graph(32, size.width, size.height, 5);
    const std::vector<uint32_t> row(w, c.pixel);
    PlotLineProfile(c.kind, row.data(), w);
    PixelSet expected;
    for (const Line& l : c.lines) {
      expected.merge(RowSet(l.y, 12, w));
      EXPECT_EQ(Row(graph, l.y, 12, w), std::vector<uint32_t>(w, l.colour)) << "row " << l.y;
    }
    // The colour check above sees just the listed rows; this one fails when a curve also lights
    // some other row.
    EXPECT_EQ(LitFrom(graph, 12), expected);
  }
}

// One coloured pixel: each channel is one point at its own height, in its
// own colour, so a swapped channel (Cr for Cb, R for B) or scale shows.
// Heights worked out by hand as 127 - v * 127 / F.
TEST_F(InspectionGraphs, EachChannelOfAColouredPixelLandsAtItsOwnHeight) {
  struct Point {
    int y;
    uint32_t colour;
  };
  const struct {
    GraphKind kind;
    uint32_t pixel;
    Point points[3];
  } cases[] = {
      // R 128, G 64, B 32
      {GraphKind::LineRgb, 0x804020, {{64, 0xFF0000}, {96, 0x00FF00}, {112, 0x0000FF}}},
      {GraphKind::LineRgb, 0x2080C0, {{112, 0xFF0000}, {64, 0x00FF00}, {32, 0x0000FF}}},
      // H 20 of 359, S 96, V 128; and H 204, S 160, V 192
      {GraphKind::LineHsv, 0x804020, {{120, 0xFFFF00}, {80, 0xFF00FF}, {64, 0x00FFFF}}},
      {GraphKind::LineHsv, 0x2080C0, {{55, 0xFFFF00}, {48, 0xFF00FF}, {32, 0x00FFFF}}},
      // Y 79, Cr 35, Cb -26: Cr above Cb; Y 107, Cr -52, Cb 48: Cr below Cb
      {GraphKind::LineYCrCb, 0x804020, {{88, 0xFFFFFF}, {46, 0xFF8888}, {77, 0x8888FF}}},
      {GraphKind::LineYCrCb, 0x2080C0, {{74, 0xFFFFFF}, {90, 0xFF8888}, {40, 0x8888FF}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " of " << std::hex << c.pixel);
    const int offset = c.kind == GraphKind::LineYCrCb ? 20 : 12;
    WindowlessImage graph(32, offset + 1, 128, 5);
    PlotLineProfile(c.kind, &c.pixel, 1);
    PixelSet expected;
    for (const Point& p : c.points) {
      expected.insert({offset, p.y});
      EXPECT_EQ(graph.Word(offset, p.y), p.colour) << "row " << p.y;
    }
    EXPECT_EQ(LitFrom(graph, offset), expected);
  }
}

TEST_F(InspectionGraphs, YCrCbOfAGreyRowPutsTheChromaOnRow64FromColumn20) {
  constexpr int w = 10;
  // The YCrCb graph keeps 20 columns for its labels where the RGB and HSV graphs keep 12.
  WindowlessImage graph(32, w + 20, 128, 5);
  const std::vector<uint32_t> row(w, 0x404040);  // Y 64: row 127 - 64 * 127 / 255 = 96
  PlotLineProfile(GraphKind::LineYCrCb, row.data(), w);
  // Grey has no colour difference, so Cr and Cb are both 0 and share the middle row.
  PixelSet expected = RowSet(64, 20, w);
  expected.merge(RowSet(96, 20, w));
  EXPECT_EQ(LitFrom(graph, 20), expected);
  EXPECT_EQ(Row(graph, 96, 20, w), std::vector<uint32_t>(w, 0xFFFFFF));
  EXPECT_EQ(Row(graph, 64, 20, w), std::vector<uint32_t>(w, 0x8888FF)) << "Cb drawn after Cr";
  EXPECT_EQ(qor_tc, 0x8888FF) << "the last label's colour stays";
  EXPECT_EQ(TextLineStartX, 2);
}

TEST_F(InspectionGraphs, ProfilePointsAreJoinedAndLabelsStandLeftOfTheCurves) {
  WindowlessImage graph(32, 3 + 12, 128, 5);
  // The three points stand at columns 12, 13 and 14 on rows 127, 0 and 127. Without joining, just
  // three pixels would be lit; with it, the jump between neighbours leaves no row empty.
  const uint8_t row[3] = {0, 255, 0};  // an 8-bit row: bottom, top, bottom
  PlotLineProfile(GraphKind::LineLumi, row, 3);
  // The column of each step is filled from one end to the other.
  for (int y = 0; y < 128; ++y) EXPECT_TRUE(graph.Lit().count({12, y}) || graph.Lit().count({13, y})) << y;
  EXPECT_EQ(graph.Word(14, 127), 0xFFFFFFu);
  int labelPixels = 0;
  for (const auto& [x, y] : graph.Lit())
    if (x < 12) {
      ++labelPixels;
      EXPECT_TRUE(x >= 2 && x < 10 && y >= 26 && y < 40) << "L at 2, baseline 40";
    }
  // The loop above also passes when no label was drawn at all, so the count has to be checked too.
  EXPECT_GT(labelPixels, 0);
}

TEST_F(InspectionGraphs, CrCbOfAGreyRowCollapsesToTheCentre) {
  // All points fall on (128, 128), so the colour there tells which segment came last. Width 2 has
  // segment 1 alone, which is odd and magenta; width 5 ends with segment 4, which is even and
  // white; width 1 has a single white point.
  for (int w : {1, 2, 5}) {
    SCOPED_TRACE(w);
    WindowlessImage graph(32, 256, 256, 5);
    const std::vector<uint32_t> row(w, 0x808080);
    PlotRowCrCb(row.data(), w);
    // Segment k is magenta when k is odd: the last one decides the centre.
    EXPECT_EQ(graph.Word(128, 128), w % 2 ? 0xFFFFFFu : 0xFF00FFu);
    for (const auto& [x, y] : graph.Lit()) {
      const uint32_t v = graph.Word(x, y);
      if (x == 128 && y == 128) continue;
      EXPECT_TRUE(v == 0x808080 || v == 0xFF8888 || v == 0x8888FF) << x << "," << y << ": axes and labels only";
    }
    // The grey axes cross at the centre and run out to the edges of the graph.
    EXPECT_EQ(graph.Word(255, 128), 0x808080u);
    EXPECT_EQ(graph.Word(128, 0), 0x808080u);
  }
}

TEST_F(InspectionGraphs, CrCbSegmentsAlternateAndAreaRowsAreNotJoined) {
  auto count = [](const WindowlessImage& g, uint32_t colour) {
    int n = 0;
    for (const auto& [x, y] : g.Lit()) n += g.Word(x, y) == colour;
    return n;
  };
  {
    WindowlessImage graph(32, 256, 256, 5);
    // The line spans 128 rows but just 42 columns, so it has one pixel a row: 129 with both ends.
    // The segment covers its end points as well, which is why red's own point reads magenta.
    const uint32_t row[2] = {0x808080, 0xFF0000};  // (128, 128), then red at (86, 0)
    PlotRowCrCb(row, 2);
    EXPECT_EQ(count(graph, 0xFF00FF), 129) << "one magenta segment over rows 0..128";
    EXPECT_EQ(graph.Word(86, 0), 0xFF00FFu);
  }
  {
    // The first graph's scope has ended, so slot 5 can be taken again by a new image.
    WindowlessImage graph(32, 256, 256, 5);
    // A grey row above a red row: the two pixels of a row coincide, so two points remain. They
    // stay white, unlike the red end point of the row plot above.
    const uint32_t block[4] = {0x808080, 0x808080, 0xFF0000, 0xFF0000};
    PlotAreaCrCb(block, 2, 2);
    EXPECT_EQ(count(graph, 0xFFFFFF), 2) << "the two rows' points, no line between them";
    EXPECT_EQ(graph.Word(128, 128), 0xFFFFFFu);
    EXPECT_EQ(graph.Word(86, 0), 0xFFFFFFu);
  }
}

TEST_F(InspectionGraphs, SizesAndTitles) {
  const struct {
    GraphKind kind;
    int width, height;
    const char* title;
  } cases[] = {
      {GraphKind::LineRgb, 112, 128, "RGB(Y=7)"},         {GraphKind::LineHsv, 112, 128, "HSV(Y=7)"},
      {GraphKind::LineYCrCb, 120, 128, "YCrCb(Y=7)"},     {GraphKind::LineLumi, 112, 128, "Luminance(Y=7)"},
      {GraphKind::LineCrCb, 256, 256, "CrCb(Y=7)"},
  };
  for (const auto& c : cases) {
    const GraphSize s = GraphSizeFor(c.kind, 100);
    EXPECT_EQ(s.width, c.width) << c.title;
    EXPECT_EQ(s.height, c.height) << c.title;
    char title[GraphTitleCapacity];
    FormatLineGraphTitle(c.kind, 7, title, sizeof title);
    EXPECT_STREQ(title, c.title);
  }
  // The plane has a fixed size, so the width of the picked area does not count.
  EXPECT_EQ(GraphSizeFor(GraphKind::AreaCrCb, 4000).width, 256);
  char title[GraphTitleCapacity];
  FormatAreaGraphTitle(1, 2, 30, 40, title, sizeof title);
  EXPECT_STREQ(title, "CrCb(1,2)-(30,40)");
}

TEST_F(InspectionGraphs, OnlyASlotInUseMovesTheSearchOn) {
  std::vector<int> tried;
  auto attempt = [&](std::vector<int> results) {
    tried.clear();
    // The callback plays the image creation: it returns the listed code for a slot and 0, a
    // success, past the end of the list. Code 1 means the slot is in use and the search goes on;
    // code 2 ends it with -1 before slot 2 is tried.
    return CreateInLowestSlot([&](int slot) {
      tried.push_back(slot);
      return slot < static_cast<int>(results.size()) ? results[slot] : 0;
    });
  };
  EXPECT_EQ(attempt({1, 1, 0}), 2);
  EXPECT_EQ(tried, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(attempt({1, 2}), -1) << "a size no slot can hold";
  EXPECT_EQ(tried, (std::vector<int>{0, 1}));
  // With every slot in use the search must stop after slot 255.
  EXPECT_EQ(attempt(std::vector<int>(256, 1)), -1);
  EXPECT_EQ(tried.size(), 256u);
}

TEST_F(InspectionGraphs, BuffersAreZeroedAndRefusedBeyondAnImage) {
  auto p = ZeroedPixels(1000);
  ASSERT_TRUE(p);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(p[i], 0u);
  EXPECT_FALSE(ZeroedPixels(0));
  EXPECT_FALSE(ZeroedPixels(-5));
  // The count is 64 bits wide, so a huge product of width and height arrives whole and is refused
  // instead of wrapping to a small size.
  EXPECT_FALSE(ZeroedPixels(int64_t{1} << 40));
  EXPECT_TRUE(ZeroedBytes(3));
}

}  // namespace
