// The resolution a PNG file carries in its pHYs chunk, read from its bytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Dots per inch from the pHYs chunk of a PNG file (its x resolution; y in
// *yDpi when asked), 0 when it has none or gives no unit.
inline double PngDpi(const std::string& path, double* yDpi = nullptr) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto word = [&](size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
  };
  for (size_t at = 8; at + 12 <= b.size();) {
    const uint32_t length = word(at);
    if (at + 12 + length > b.size()) break;
    if (std::string(b.begin() + at + 4, b.begin() + at + 8) == "pHYs" && length == 9) {
      if (b[at + 16] != 1) return 0;  // 1: pixels per metre
      if (yDpi) *yDpi = word(at + 12) * 0.0254;
      return word(at + 8) * 0.0254;
    }
    at += 12 + length;
  }
  return 0;
}
