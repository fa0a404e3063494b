// A windowless image: a buffer of the test's own attached to a slot of the
// real slot table, so that the selection, the pixel calls and everything
// built on them run as they do on an image window's pixels.
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "image/slot_table.h"

using PixelSet = std::set<std::pair<int, int>>;

struct WindowlessImage {
  // Attaches the image (it becomes the current image); every byte starts
  // 0, or every 32-bit pixel `fill`.
  WindowlessImage(int bits, int w, int h, int index = 0, uint32_t fill = 0)
      : slot(index), width(w), height(h), bytes(static_cast<size_t>(QOR_ImageBufferBytes(bits, w, h))) {
    if (bits == 32 && fill)
      for (size_t i = 0; i < bytes.size(); i += 4) std::memcpy(&bytes[i], &fill, 4);
    QOR_AttachImageBuffer(slot, bits, width, height, bytes.data());
  }
  ~WindowlessImage() { QOR_DetachImageBuffer(slot); }
  WindowlessImage(const WindowlessImage&) = delete;
  WindowlessImage& operator=(const WindowlessImage&) = delete;

  // The 32-bit pixel at (x, y), as the slot code reads and writes it.
  uint32_t& At(int x, int y) { return reinterpret_cast<uint32_t*>(bytes.data())[static_cast<size_t>(y) * width + x]; }
  uint32_t Word(int x, int y) const {
    uint32_t w;
    std::memcpy(&w, bytes.data() + (static_cast<size_t>(y) * width + x) * 4, 4);
    return w;
  }
  // The positions whose 32-bit word is not 0.
  PixelSet Lit() const {
    PixelSet s;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (Word(x, y)) s.insert({x, y});
    return s;
  }
  // Fills every byte with a pattern that no drawing writes by chance.
  void Pattern() {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  }

  int slot, width, height;
  std::vector<uint8_t> bytes;  // allocated once: its address is the slot's buffer
};
