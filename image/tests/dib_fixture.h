// Hand-made CF_DIB blocks for the clipboard tests, put and read with the
// platform's own calls (not the code under test). The clipboard is one for
// the whole display: suites that use it are Serial.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/tests/clipboard_support.h"

namespace dib_fixture {

// A block: a header of `headerSize` bytes (its first 40 the given fields,
// the rest zero), then `extra` words (masks or colour entries), then pixels.
inline std::vector<uint8_t> Block(int width, int height, int bits, DWORD compression,
                                  const std::vector<uint32_t>& extra, const std::vector<uint8_t>& pixels,
                                  DWORD coloursUsed = 0, DWORD headerSize = 40) {
  std::vector<uint8_t> block(headerSize + 4 * extra.size() + pixels.size(), 0);
  BITMAPINFOHEADER h{};
  h.biSize = headerSize;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = compression;
  h.biClrUsed = coloursUsed;
  std::memcpy(block.data(), &h, sizeof h);
  if (!extra.empty()) std::memcpy(block.data() + headerSize, extra.data(), 4 * extra.size());
  if (!pixels.empty()) std::memcpy(block.data() + headerSize + 4 * extra.size(), pixels.data(), pixels.size());
  return block;
}

// Little-endian words as pixel bytes.
inline std::vector<uint8_t> Words(const std::vector<uint32_t>& words) {
  std::vector<uint8_t> bytes(4 * words.size());
  if (!words.empty()) std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

inline bool PutBlock(UINT format, const std::vector<uint8_t>& bytes) {
  return SetClipboardBlockForTest(format, bytes.data(), bytes.size());
}

// The clipboard's block of `format`, as many bytes as the system reports;
// empty when there is none.
inline std::vector<uint8_t> ReadBlock(UINT format) {
  std::vector<uint8_t> bytes;
  if (!OpenClipboardForTest()) return bytes;
  if (HANDLE data = GetClipboardData(format)) {
    if (const auto* p = static_cast<const uint8_t*>(GlobalLock(data))) {
      bytes.assign(p, p + GlobalSize(data));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return bytes;
}

}  // namespace dib_fixture
