// Memory for a large 32-bit image that no window shows (the windowless
// render's working and output images): kept from one use to the next, so
// that a batch of sources faults its pages in once.
#pragma once

#include <cstddef>
#include <cstdint>

class PixelBuffer {
 public:
  PixelBuffer() = default;
  ~PixelBuffer();
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  // `count` zeroed pixels, reusing the memory held when it is large enough;
  // null when the memory cannot be had.
  uint32_t* Zeroed(size_t count);
  // Gives the memory back.
  void Release();

 private:
  uint32_t* pixels_ = nullptr;
  size_t capacity_ = 0;  // pixels
  size_t mapped_ = 0;    // bytes of the mapping, where memory is mapped
  void* mapping_ = nullptr;
};
