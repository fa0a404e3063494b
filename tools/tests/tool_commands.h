// The processing and drawing tools driven as a user drives them (the image
// tool fixture), with pictures and colour tables to work on and the slots'
// pixels, tables and shapes read back from the worker.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "image/image_slots_win.h"
#include "tools/tests/image_tool_fixture.h"

class ToolCommandTest : public ImageToolTest {
 protected:
  // Creates the image with pixel (x, y) = value(x, y) (and, at 8 bits, the
  // colour table when one is given); its window, or null.
  static HWND MakePicture(int slot, int bits, int x, int y, int w, int h, uint32_t (*value)(int, int),
                          bool freeFit = false, const std::vector<uint32_t>& table = {}) {
    return FromWorker<HWND>([=] {
      const int made = bits == 8 ? (freeFit ? QOR_CreateImage8FL : QOR_CreateImage8)(slot, "pic", x, y, w, h, 100)
                                 : (freeFit ? QOR_CreateImageFL : QOR_CreateImage)(slot, "pic", x, y, w, h, 100);
      if (made != 0) return static_cast<HWND>(nullptr);
      if (!table.empty()) SetCurrentPalette(table.data(), 256);
      for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) QOR_SetPixel(px, py, static_cast<int>(value(px, py)));
      return static_cast<HWND>(ImageSlots[slot].window);
    });
  }

  // A command without a pick, posted to the window; true once carried out.
  static bool CarryOut(HWND window, int id) {
    PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
    return SyncWorker();
  }

  // A command with a pick, its clicks (image positions at 100 %), and the
  // rest of the command after the pick.
  static void ChooseAndClick(HWND window, int id, std::initializer_list<POINT> clicks) {
    Choose(window, id);
    size_t n = 0;
    for (POINT p : clicks) Click(window, p.x, p.y, ++n == clicks.size());
    ASSERT_TRUE(SyncWorker());
  }

  // A slot's pixels as 32-bit words or 8-bit indices, rows without padding.
  static std::vector<uint32_t> SlotPixels(int slot) {
    return FromWorker<std::vector<uint32_t>>([slot] {
      std::vector<uint32_t> out;
      if (!IsImage(slot)) return out;
      const ImageSlot& s = ImageSlots[slot];
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
          out.push_back(s.bits == 32 ? ImageBits[slot][static_cast<size_t>(y) * s.width + x]
                                     : ImageBits8[slot][static_cast<size_t>(y) * QOR_ImageStride8(s.width) + x]);
      return out;
    });
  }

  static std::vector<uint32_t> PaletteOf(int slot) {
    return FromWorker<std::vector<uint32_t>>([slot] {
      std::vector<uint32_t> t(256);
      const SavedSelection kept = SaveSelection();
      QOR_SelectImage(slot);
      GetCurrentPalette(t.data());
      PutSelectionBack(kept);
      return t;
    });
  }

  struct Shape {
    int width, height, bits, zoom;
    HWND window;
  };
  static Shape ShapeOf(int slot) {
    return FromWorker<Shape>([slot] {
      if (!IsImage(slot)) return Shape{0, 0, 0, 0, nullptr};
      const ImageSlot& s = ImageSlots[slot];
      return Shape{s.width, s.height, s.bits, s.zoom, static_cast<HWND>(s.window)};
    });
  }

  static long CurrentSlot() { return FromWorker<long>([] { return CurrentImage; }); }
};

// A non-grey colour table: entry i is (i, 255 - i, 7i).
inline std::vector<uint32_t> Tinted() {
  std::vector<uint32_t> t(256);
  for (uint32_t i = 0; i < 256; ++i) t[i] = i << 16 | (255 - i) << 8 | ((7 * i) & 0xFF);
  return t;
}
