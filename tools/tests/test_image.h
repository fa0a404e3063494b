// A windowless image in a slot, for the pixel-layer tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "image/slot_table.h"

// Owns a pixel buffer and keeps it attached to an image slot for its own lifetime, so drawing code
// can work on it without a window. Word and Lit read 32-bit pixels, so they suit only images of
// that depth.
struct TestImage {
  TestImage(int bits, int w, int h, int index = 0)
      : slot(index), width(w), height(h), bytes(static_cast<size_t>(ImageBufferBytes(bits, w, h))) {
    AttachSlotBuffer(slot, bits, width, height, bytes.data());
  }
  ~TestImage() { DetachSlotBuffer(slot); }
  // A copy's destructor would detach the slot while the original still uses it.
  TestImage(const TestImage&) = delete;
  TestImage& operator=(const TestImage&) = delete;

  uint32_t Word(int x, int y) const {
    uint32_t w;
    std::memcpy(&w, bytes.data() + (static_cast<size_t>(y) * width + x) * 4, 4);
    return w;
  }
  // The positions whose 32-bit word is not 0.
  std::set<std::pair<int, int>> Lit() const {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (Word(x, y)) s.insert({x, y});
    return s;
  }
  void Pattern() {
    // Byte 7 is 7 * 37 + 11 = 270, stored as 14.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  }

  int slot, width, height;
  std::vector<uint8_t> bytes;
};

using PixelSet = std::set<std::pair<int, int>>;
