// Test images for the composer: 32-bit slots backed by vectors, so the
// renderers and the resampler run on the real slot table and pixel calls.
#pragma once

#include <cstdint>
#include <vector>

#include "image/slot_table.h"
#include "qorlib.h"

struct TestImages {
  std::vector<uint32_t> pixels[3];

  TestImages() { ResetImageSlotTable(); }
  ~TestImages() { ResetImageSlotTable(); }

  void Make(int slot, int width, int height, uint32_t fill = 0) {
    pixels[slot].assign(static_cast<size_t>(width) * height, fill);
    ImageSlot& s = ImageSlots[slot];
    s.inUse = 1;
    s.bits = 32;
    s.width = width;
    s.height = height;
    ImageBits[slot] = pixels[slot].data();
    ImageBits8[slot] = reinterpret_cast<uint8_t*>(pixels[slot].data());
    SyncPixelView();
  }
  void Free(int slot) {
    ImageSlots[slot].inUse = 0;
    SyncPixelView();
  }
  uint32_t& At(int slot, int x, int y) {
    return pixels[slot][static_cast<size_t>(y) * ImageSlots[slot].width + x];
  }
  // Channel ch (0 red, 1 green, 2 blue) of sub-pixel q on row y.
  int Subpixel(int slot, int q, int y) {
    return static_cast<int>(At(slot, q / 3, y) >> (16 - 8 * (q % 3)) & 255);
  }
};
