// The image tools driven as a user drives them: a command chosen on an image
// window (a real WM_COMMAND), clicks posted to the window while its picker
// waits, and a line typed into the text window while "Text>" waits.
#pragma once

#include "core/tests/framework_fixture.h"

#include <string>
#include <utility>
#include <vector>

#include "image/slot_table.h"
#include "qorlib.h"
#include "text/text_win.h"
#include "tools/picking_win.h"

class ImageToolTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Program.setup = [] { QOR_OpenTextWindow(0, 600, 0, 400, 300); };
    StartFramework();
  }

  // A black image in `slot` at (x, y); its window.
  static HWND MakeImage(int slot, int bits, int width, int height, int x = 0, int y = 0) {
    HWND window = nullptr;
    OnWorker([&] {
      const int made = bits == 8 ? QOR_CreateImage8(slot, "tool", x, y, width, height, 100)
                                 : QOR_CreateImage(slot, "tool", x, y, width, height, 100);
      if (made == 0) window = static_cast<HWND>(ImageSlots[slot].window);
    });
    EXPECT_TRUE(window) << "image " << slot << " not made";
    return window;
  }

  // Chooses a tools-menu command on the window and waits for its picker.
  static void Choose(HWND window, int id) {
    PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
    ASSERT_TRUE(WaitFor([] { return PickMode.load() == 1; })) << "no pick started for " << id;
  }

  // A left press at an image position (zoom 100 %); the first corner of a
  // two-point pick waits for the second prompt, a last click for the pick's end.
  static void Click(HWND window, int x, int y, bool last = true) {
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    if (last) ASSERT_TRUE(WaitFor([] { return PickMode.load() == 0; })) << "the pick did not end";
    else ASSERT_TRUE(WaitFor([] { return StatusLabelText() == L"Click the second point"; })) << "no second prompt";
  }
  static void ClickRectangle(HWND window, int x0, int y0, int x1, int y1) {
    Click(window, x0, y0, false);
    Click(window, x1, y1);
  }

  static void WaitForLineInput() {
    ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() != 0; })) << "no line input";
  }
  // Types the text (one WM_CHAR a byte) and Enter into the text window that
  // reads, then waits until the command that asked has gone on: nothing it
  // does after the line pumps messages, so the worker is past it once a call
  // on the worker sees the input over.
  static void TypeLine(const char* text) {
    WaitForLineInput();
    const HWND reader = UsedTextWindow(static_cast<int>(LineInputOwner.load()) - 1);
    ASSERT_TRUE(reader);
    for (const char* p = text; *p; ++p) PostMessageW(reader, WM_CHAR, static_cast<unsigned char>(*p), 0);
    PostMessageW(reader, WM_CHAR, '\r', 0);
    ASSERT_TRUE(WaitFor([] { return FromWorker<bool>([] { return LineInputOwner.load() == 0; }); }));
  }

  // The ink of an image: positions whose pixel is not 0.
  static std::vector<std::pair<int, int>> Ink(int slot) {
    return FromWorker<std::vector<std::pair<int, int>>>([slot] {
      std::vector<std::pair<int, int>> ink;
      if (!IsImage(slot)) return ink;
      const ImageSlot& s = ImageSlots[slot];
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
          if (s.bits == 32 ? ImageBits[slot][y * s.width + x] != 0 : ImageBits8[slot][y * QOR_ImageStride8(s.width) + x] != 0)
            ink.push_back({x, y});
      return ink;
    });
  }
};
