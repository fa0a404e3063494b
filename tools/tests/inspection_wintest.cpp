// The inspection commands on real windows: the readout printed into the
// text window, and each graph's window, title, size and slot.
#include <cstdio>
#include <string>

#include "text/tests/log_files.h"
#include "tools/tests/tool_commands.h"
#include "tools/inspection_graphs.h"
#include "tools/pixel_readout.h"
#include "tools/pixels.h"

namespace {

using Inspection = ToolCommandTest;

// Drives the inspection commands from the posted menu command through the picker's clicks to the
// finished output. The tests run outside the worker thread, so they read slots, globals and the
// log through calls on it. The end of a pick does not mean that its output is there: the graph
// test therefore waits for the last label's colour, and the readout test for text in the log.
TEST_F(Inspection, GraphsOpenInTheLowestFreeSlotWithTheirTitlesAndSizes) {
  const HWND colour = MakeImage(0, 32, 160, 60, 0, 0);
  const HWND grey = MakeImage(1, 8, 160, 60, 0, 200);
  // The widths follow from the 160-pixel images: 160 + 12 = 172 and 160 + 20 = 180, while the CrCb
  // graphs are fixed at 256. labelColour is the text colour that the last label leaves in qor_tc.
  const struct {
    HWND window;
    int id;
    const char* caption;
    int width, height, labelColour;
  } cases[] = {
      {colour, CommandInfoLineRgb, "RGB(Y=5)(100%)", 172, 128, 0x0000FF},
      {colour, CommandInfoLineHsv, "HSV(Y=5)(100%)", 172, 128, 0x00FFFF},
      {colour, CommandInfoLineYCrCb, "YCrCb(Y=5)(100%)", 180, 128, 0x8888FF},
      {colour, CommandInfoLineCrCb, "CrCb(Y=5)(100%)", 256, 256, 0x8888FF},
      {grey, CommandInfoLineLumi, "Luminance(Y=5)(100%)", 172, 128, 0xFFFFFF},
      {colour, CommandInfoAreaCrCb, "CrCb(3,4)-(10,12)(100%)", 256, 256, 0x8888FF},
  };
  // Slots 0 and 1 hold the source images and the graphs stay open, so each case must land one slot
  // higher.
  int slot = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // Two neighbouring cases end with the same label colour; without this reset the wait below
    // could be met by the graph before.
    OnWorker([] { qor_tc = 0; });
    Choose(c.window, c.id);
    // The corners are clicked bottom right first, yet the title must show them sorted.
    if (c.id == CommandInfoAreaCrCb) ClickRectangle(c.window, 10, 12, 3, 4);
    else Click(c.window, 7, 5);
    ASSERT_TRUE(WaitFor([&] { return FromWorker<int>([] { return qor_tc; }) == c.labelColour; }))
        << "no labels drawn";
    OnWorker([&] {
      ASSERT_TRUE(IsImage(slot));
      const ImageSlot& g = ImageSlots[slot];
      char caption[64] = {};
      GetWindowTextA(static_cast<HWND>(g.window), caption, sizeof caption);
      EXPECT_STREQ(caption, c.caption);
      EXPECT_EQ(g.bits, 32);
      EXPECT_EQ(g.width, c.width);
      EXPECT_EQ(g.height, c.height);
      EXPECT_EQ(g.zoom, 100);
      EXPECT_EQ(CurrentImage, slot) << "the graph is the current image";
      int x = -1, y = -1;
      QOR_GetImageWindowPos(slot, &x, &y);
      EXPECT_EQ(x * 10000 + y, 0) << "at the screen's top-left corner";
    });
    ++slot;
  }
}

// What QOR_Printf printed into text window 0 while `work` ran, through its log.
std::string Printed(const std::function<void()>& work) {
  // The pick ends before the readout is printed, so the log must not be read until something has
  // reached it.
  return LoggedByTextWindow0([&] {
    work();
    // The readout is one write: once the log holds anything, it holds it all.
    WaitFor([] {
      // The stream position counts text that is still buffered, and a missing log file counts as
      // empty.
      return FromWorker<long>([] { return TextSlots[0].logFile ? std::ftell(TextSlots[0].logFile) : 0L; }) > 0;
    });
  });
}

TEST_F(Inspection, PixelPrintsTheReadoutOfThePickedPixel) {
  const HWND colour = MakeImage(4, 32, 160, 60, 0, 0);
  const HWND grey = MakeImage(5, 8, 160, 60, 0, 200);
  // Image 5 is left current, so the first readout is right only if it follows the window that was
  // clicked.
  OnWorker([] {
    QOR_SelectImage(4);
    QOR_SetPixel(3, 4, 0xFF0000);
    QOR_SelectImage(5);
    QOR_SetPixel(6, 7, 200);
  });
  auto pick = [](HWND window, int x, int y) {
    // The inner lambda copies its values because pick's parameters are gone once it has returned.
    return [=] {
      Choose(window, CommandInfoPixel);
      Click(window, x, y);
    };
  };
  EXPECT_EQ(Printed(pick(colour, 3, 4)),
            "(X,Y)=(3,4)\n(R,G,B)=(255,0,0)\n(H,S,V)=(0,255,255)\n(Y,Cr,Cb)=(76,128,-42)\n"
            "(Y,u,v)=(76,-36,157)\n(Y,I,Q)=(76,152,53)\n\n");
  EXPECT_EQ(Printed(pick(grey, 6, 7)), "(X,Y)=(6,7)\n(Luminance)=(200)\n\n");
}

// A picture whose every pixel differs (red counts columns, green rows), so
// that reading another row, or an area from another corner, shows.
// Large enough to stay at 100 %.
constexpr int PictureWidth = 120, PictureHeight = 60;
uint32_t Varied(int x, int y) { return static_cast<uint32_t>((2 * x) << 16 | (4 * y) << 8 | ((x * y + 3 * x) & 0xFF)); }
// At 8 bits every row differs from every other at each column.
uint32_t VariedIndex(int x, int y) { return static_cast<uint32_t>((7 * x + 13 * y) & 0xFF); }

// What the plotting gives for `plot` on a black graph of w x h, drawn on the
// worker into a buffer of the test's own in a free slot.
std::vector<uint32_t> ReferenceGraph(int w, int h, const std::function<void()>& plot) {
  return FromWorker<std::vector<uint32_t>>([&] {
    constexpr int spare = 250;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
    const SavedSelection kept = SaveSelection();
    if (QOR_AttachImageBuffer(spare, 32, w, h, pixels.data()) != 0) return std::vector<uint32_t>{};
    plot();
    QOR_DetachImageBuffer(spare);
    PutSelectionBack(kept);
    return pixels;
  });
}

// How many pixels of two graphs differ and where the first is, or their sizes when those differ.
std::string Differences(const std::vector<uint32_t>& graph, const std::vector<uint32_t>& reference, int width) {
  if (graph.size() != reference.size()) return "sizes " + std::to_string(graph.size()) + " and " + std::to_string(reference.size());
  int count = 0;
  size_t first = 0;
  for (size_t i = 0; i < graph.size(); ++i)
    if (graph[i] != reference[i] && count++ == 0) first = i;
  if (count == 0) return "none";
  return std::to_string(count) + ", the first at " + std::to_string(first % width) + "," + std::to_string(first / width);
}

TEST_F(Inspection, EveryToolReadsThePickedPixelsOfAVariedPicture) {
  const HWND colour = MakePicture(0, 32, 0, 0, PictureWidth, PictureHeight, Varied);
  const HWND grey = MakePicture(1, 8, 0, 200, PictureWidth, PictureHeight, VariedIndex);
  ASSERT_TRUE(colour && grey);

  char readout[PixelReadoutCapacity];
  FormatPixelReadout(readout, sizeof readout, 13, 7, 32, static_cast<int>(Varied(13, 7)));
  EXPECT_EQ(Printed([&] {
              Choose(colour, CommandInfoPixel);
              Click(colour, 13, 7);
            }),
            readout);

  constexpr int row = 9;
  std::vector<uint32_t> rowColours, rowIndices;
  for (int x = 0; x < PictureWidth; ++x) {
    rowColours.push_back(Varied(x, row));
    rowIndices.push_back(VariedIndex(x, row));
  }
  const std::vector<uint8_t> rowBytes(rowIndices.begin(), rowIndices.end());
  const struct {
    HWND window;
    int id;
    GraphKind kind;
  } lines[] = {
      {colour, CommandInfoLineRgb, GraphKind::LineRgb},     {colour, CommandInfoLineHsv, GraphKind::LineHsv},
      {colour, CommandInfoLineYCrCb, GraphKind::LineYCrCb}, {colour, CommandInfoLineCrCb, GraphKind::LineCrCb},
      {grey, CommandInfoLineLumi, GraphKind::LineLumi},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.id);
    Choose(l.window, l.id);
    Click(l.window, 21, row);
    ASSERT_TRUE(SyncWorker());
    const GraphSize size = GraphSizeFor(l.kind, PictureWidth);
    const std::vector<uint32_t> reference = ReferenceGraph(size.width, size.height, [&] {
      if (l.kind == GraphKind::LineCrCb) PlotRowCrCb(rowColours.data(), PictureWidth);
      else if (l.kind == GraphKind::LineLumi) PlotLineProfile(l.kind, rowBytes.data(), PictureWidth);
      else PlotLineProfile(l.kind, rowColours.data(), PictureWidth);
    });
    EXPECT_EQ(Differences(SlotPixels(2), reference, size.width), "none");
    OnWorker([] { QOR_DestroyImage(2); });
  }

  // The area from (5, 4) to (12, 9), picked from its bottom-right corner.
  std::vector<uint32_t> area;
  for (int y = 4; y <= 9; ++y)
    for (int x = 5; x <= 12; ++x) area.push_back(Varied(x, y));
  Choose(colour, CommandInfoAreaCrCb);
  ClickRectangle(colour, 12, 9, 5, 4);
  ASSERT_TRUE(SyncWorker());
  EXPECT_EQ(Differences(SlotPixels(2), ReferenceGraph(256, 256, [&] { PlotAreaCrCb(area.data(), 8, 6); }), 256), "none");
}

}  // namespace
