// Sixteen bytes of pixels in one vector register: four 32-bit pixels or
// sixteen 8-bit ones. GCC's vector extension gives SSE2 code on x86 (both
// the 32-bit Windows build and the native ones) and plain words elsewhere.
#pragma once

#include <cstdint>
#include <cstring>

template <typename Pixel>
struct PixelVectorOf;
template <>
struct PixelVectorOf<uint32_t> {
  typedef uint32_t Type __attribute__((vector_size(16)));
};
template <>
struct PixelVectorOf<uint8_t> {
  typedef uint8_t Type __attribute__((vector_size(16)));
};
template <typename Pixel>
using PixelVector = typename PixelVectorOf<Pixel>::Type;
template <typename Pixel>
constexpr int PixelLanes = 16 / sizeof(Pixel);

template <typename Pixel>
inline PixelVector<Pixel> LoadPixels(const Pixel* p) {
  PixelVector<Pixel> v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename Pixel>
inline void StorePixels(Pixel* p, PixelVector<Pixel> v) {
  std::memcpy(p, &v, sizeof v);
}

// True when any bit of a 16-byte vector (pixels or a comparison's lanes) is set.
template <typename Vector>
inline bool AnyBitSet(Vector v) {
  static_assert(sizeof(Vector) == 16);
  uint64_t half[2];
  std::memcpy(half, &v, sizeof half);
  return (half[0] | half[1]) != 0;
}
