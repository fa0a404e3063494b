// A CF_DIB block from another program, as any bytes: the input is the whole
// block, exactly as many bytes as GlobalSize reports. A usable block must
// place its pixels inside the block, and decoding it must stay inside the
// block and the rows it states.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "image/clipboard_dib.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Larger decodes are the same code on more rows: they only slow the search.
constexpr uint64_t MaxDecodedHere = uint64_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the block's size, so that a read one byte past it is caught.
  const std::vector<uint8_t> block(data, data + size);
  ClipboardDib dib;
  if (ReadClipboardDib(block.data(), block.size(), &dib) != DibUsable) return 0;
  Require(dib.pixelOffset <= size && dib.pixelBytes <= size - dib.pixelOffset);
  Require(dib.paletteCount >= 0 && dib.paletteCount <= DibMaxColours);
  const DibHeader& h = dib.info.header;
  Require(h.size == sizeof(DibHeader) && h.planes == 1 && h.compression == DibUncompressed && h.width > 0);
  Require(h.coloursUsed <= static_cast<uint32_t>(dib.paletteCount));
  const uint64_t rows = static_cast<uint64_t>(h.height < 0 ? -int64_t{h.height} : int64_t{h.height});
  const uint64_t stride = DibStride(static_cast<uint64_t>(h.width), h.bitCount);
  if (dib.rows == DibRows::AsTheyAre) {
    Require(dib.decodedBytes == 0 && stride * rows == dib.pixelBytes);
    return 0;
  }
  Require(dib.decodedBytes == stride * rows);
  if (dib.decodedBytes > MaxDecodedHere) return 0;
  std::vector<uint8_t> decoded(dib.decodedBytes);
  DecodeClipboardDib(block.data(), dib, decoded.data());
  if (dib.rows != DibRows::Masked)
    for (const uint8_t index : decoded) Require(index < 16 || dib.rows == DibRows::RunLength8);
  return 0;
}
