// Test images for the composer: windowless 32-bit images in the source,
// working and output slots, so the renderers and the resampler run on the
// real slot table and pixel calls.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/tests/windowless_image.h"
#include "qorlib.h"

struct TestImages {
  std::unique_ptr<WindowlessImage> images[3];

  TestImages() { ResetImageSlotTable(); }
  ~TestImages() {
    for (auto& image : images) image.reset();
    ResetImageSlotTable();
  }

  // Makes (or remakes) a slot, every pixel `fill`; it becomes the current image.
  void Make(int slot, int width, int height, uint32_t fill = 0) {
    images[slot].reset();
    images[slot] = std::make_unique<WindowlessImage>(32, width, height, slot, fill);
  }
  void Free(int slot) { images[slot].reset(); }
  uint32_t& At(int slot, int x, int y) { return images[slot]->At(x, y); }
  // A copy of every pixel of the slot, top-down rows.
  std::vector<uint32_t> Pixels(int slot) {
    const uint32_t* first = &At(slot, 0, 0);
    return std::vector<uint32_t>(first, first + images[slot]->bytes.size() / 4);
  }
  // Sub-pixel q of row y: channel q % 3 (0 red, 1 green, 2 blue) of pixel q / 3.
  int Subpixel(int slot, int q, int y) {
    return static_cast<int>(At(slot, q / 3, y) >> (16 - 8 * (q % 3)) & 255);
  }
};
