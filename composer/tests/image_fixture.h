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

  // Makes (or remakes) a slot; it becomes the current image.
  void Make(int slot, int width, int height, uint32_t fill = 0) {
    DetachSlotBuffer(slot);
    pixels[slot].assign(static_cast<size_t>(width) * height, fill);
    AttachSlotBuffer(slot, 32, width, height, pixels[slot].data());
  }
  void Free(int slot) { DetachSlotBuffer(slot); }
  uint32_t& At(int slot, int x, int y) {
    return pixels[slot][static_cast<size_t>(y) * ImageSlots[slot].width + x];
  }
  // Sub-pixel q of row y: channel q mod 3 (0 red, 1 green, 2 blue) of pixel q / 3.
  int Subpixel(int slot, int q, int y) {
    return static_cast<int>(At(slot, q / 3, y) >> (16 - 8 * (q % 3)) & 255);
  }
};
