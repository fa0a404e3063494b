// The inspection commands on real windows: the readout printed into the
// text window, and each graph's window, title, size and slot.
#include <cstdio>
#include <string>

#include "image_tool_fixture.h"
#include "text/tests/log_files.h"
#include "tools/pixels.h"

namespace {

using Inspection = ImageToolTest;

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

}  // namespace
