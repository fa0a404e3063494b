#include "composer/pixel_buffer.h"

#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)
// Faulting in tens of megabytes 4 KiB at a time costs more than the stages
// that fill them: large buffers are asked for in 2 MiB pages, faulted in by
// one call.
constexpr size_t HugePage = size_t{2} << 20;
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it and fault on use
#endif
#endif

}  // namespace

PixelBuffer::~PixelBuffer() { Release(); }

void PixelBuffer::Release() {
#if defined(__linux__)
  if (mapping_) munmap(mapping_, mapped_);
#endif
  if (!mapping_) delete[] pixels_;
  pixels_ = nullptr;
  mapping_ = nullptr;
  capacity_ = mapped_ = 0;
}

uint32_t* PixelBuffer::Zeroed(size_t count) {
  if (count == 0) count = 1;
  if (count <= capacity_) {
    std::memset(pixels_, 0, count * sizeof *pixels_);
    return pixels_;
  }
  Release();
  if (count > SIZE_MAX / sizeof *pixels_) return nullptr;
#if defined(__linux__)
  const size_t bytes = count * sizeof *pixels_;
  if (bytes >= HugePage && bytes <= SIZE_MAX - 2 * HugePage) {
    const size_t length = (bytes + HugePage - 1) / HugePage * HugePage + HugePage;  // room to align
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(p) + HugePage - 1) & ~(HugePage - 1);
    madvise(reinterpret_cast<void*>(aligned), length - (aligned - reinterpret_cast<uintptr_t>(p)), MADV_HUGEPAGE);
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_POPULATE_WRITE);
    mapping_ = p;
    mapped_ = length;
    pixels_ = reinterpret_cast<uint32_t*>(aligned);  // fresh pages read as zero
    capacity_ = count;
    return pixels_;
  }
#endif
  pixels_ = new (std::nothrow) uint32_t[count]();
  if (pixels_) capacity_ = count;
  return pixels_;
}
