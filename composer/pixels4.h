// Four 32-bit pixels as one 16-byte vector (SSE2 on x86, whose shuffles
// GCC's vector extensions reach on every target the composer is built for).
#pragma once

#include <cstdint>
#include <cstring>

using Pixels4 = uint32_t __attribute__((vector_size(16)));

inline Pixels4 Load4(const uint32_t* p) {
  Pixels4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store4(uint32_t* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }
