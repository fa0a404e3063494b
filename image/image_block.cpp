/*
 * Clips the requested rectangle against the current image one row at a time, so it may lie partly
 * or wholly outside. The slot's depth picks the pixel type and stride, and each row is then
 * written as zeros, pixels and zeros.
 */
#include "image/image_block.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "image/slot_table.h"

namespace {

// Copies one row: the part inside the image in one go, zeros around it.
template <typename Pixel>
void CopyRow(Pixel* out, const Pixel* row, int x0, int blockWidth, int imageWidth) {
  if (!row) {
    std::memset(out, 0, static_cast<size_t>(blockWidth) * sizeof(Pixel));
    return;
  }
  // 64-bit, since negating the lowest int would overflow. With x0 -2, blockWidth 5 and imageWidth
  // 2, begin is 2 and end 4: two zeros, two pixels, one zero.
  const int64_t first = x0 < 0 ? -int64_t{x0} : 0;  // first column inside
  const int64_t last = int64_t{imageWidth} - x0;    // one past the last inside
  const int64_t begin = first < blockWidth ? first : blockWidth;
  // Right of the image last is 0 or less; holding end at begin lets the final memset clear the
  // whole row.
  const int64_t end = last < blockWidth ? (last > begin ? last : begin) : blockWidth;
  std::memset(out, 0, static_cast<size_t>(begin) * sizeof(Pixel));
  if (end > begin)
    std::memcpy(out + begin, row + (x0 + begin), static_cast<size_t>(end - begin) * sizeof(Pixel));
  std::memset(out + end, 0, static_cast<size_t>(blockWidth - end) * sizeof(Pixel));
}

template <typename Pixel>
void ReadBlock(Pixel* out, const Pixel* bits, int64_t stride, const ImageSlot& s, int x0, int y0,
               int blockWidth, int blockHeight) {
  for (int j = 0; j < blockHeight; ++j) {
    const int64_t y = int64_t{y0} + j;
    const Pixel* row = y >= 0 && y < s.height && bits ? bits + y * stride : nullptr;
    CopyRow(out + int64_t{j} * blockWidth, row, x0, blockWidth, s.width);
  }
}

}  // namespace

void ReadImageBlock(void* destination, int x0, int y0, int blockWidth, int blockHeight) {
  if (!IsImage(CurrentImage) || !destination || blockWidth < 1 || blockHeight < 1) return;
  const ImageSlot& s = ImageSlots[CurrentImage];
  // Strides count elements of the pixel type, not always bytes.
  if (s.bits == 32)
    ReadBlock(static_cast<uint32_t*>(destination), ImageBits[CurrentImage], s.width, s, x0, y0,
              blockWidth, blockHeight);
  else
    ReadBlock(static_cast<uint8_t*>(destination), ImageBits8[CurrentImage], QOR_ImageStride8(s.width),
              s, x0, y0, blockWidth, blockHeight);
}
