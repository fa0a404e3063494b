/*
 * Lays out and fills the bitmap block an image is copied into, and checks a block that comes from
 * elsewhere. For writing, PlanClipboardDib comes first: the caller allocates blockBytes, and
 * PackClipboardRows then takes its size, depth and row length from the same plan. Reading is
 * separate: ReadClipboardDib walks header, masks, colour table and pixels in block order, and
 * hands back a rebuilt header with the position of the pixels, which stay in the block.
 */
#include "image/clipboard_dib.h"

#include <climits>
#include <cstring>

int PlanClipboardDib(int bits, int width, int height, ClipboardDibPlan* plan) {
  if ((bits != 32 && bits != 8) || width < 1 || height < 1) return 1;
  const unsigned blockBits = bits == 32 ? 24 : 8;
  // A row of 5 pixels at 24 bits holds 15 bytes and is padded to 16. With 2 rows and no table the
  // pixels start at 40 and the block takes 72 bytes.
  const uint64_t rowBytes = DibStride(static_cast<uint64_t>(width), blockBits);
  const uint64_t tableBytes = bits == 8 ? uint64_t{DibMaxColours} * 4 : 0;
  const uint64_t pixelOffset = sizeof(DibHeader) + tableBytes;
  // Both factors are below 2^34 and 2^31: the product cannot overflow.
  const uint64_t blockBytes = pixelOffset + rowBytes * static_cast<uint64_t>(height);
  if (blockBytes > MaxClipboardBlockBytes) return 2;
  *plan = ClipboardDibPlan{};
  plan->header.size = sizeof(DibHeader);
  plan->header.width = width;
  plan->header.height = height;
  plan->header.planes = 1;
  plan->header.bitCount = static_cast<uint16_t>(blockBits);
  plan->header.compression = DibUncompressed;
  plan->rowBytes = static_cast<uint32_t>(rowBytes);
  plan->tableBytes = static_cast<uint32_t>(tableBytes);
  plan->pixelOffset = static_cast<uint32_t>(pixelOffset);
  plan->blockBytes = blockBytes;
  return 0;
}

void PackClipboardRows(const ClipboardDibPlan& plan, const void* pixels, uint8_t* rows) {
  const int width = plan.header.width, height = plan.header.height;
  const size_t rowBytes = plan.rowBytes;
  for (int y = 0; y < height; ++y) {
    // The rows are turned over: with height 2, image row 0 goes to block row 1 and image row 1 to
    // block row 0.
    uint8_t* out = rows + static_cast<size_t>(height - 1 - y) * rowBytes;
    if (plan.header.bitCount == 8) {
      std::memcpy(out, static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * rowBytes, rowBytes);
      continue;
    }
    const uint32_t* in = static_cast<const uint32_t*>(pixels) + static_cast<size_t>(y) * width;
    uint8_t* o = out;
    for (int x = 0; x < width; ++x, o += 3) {
      const uint32_t p = in[x];
      o[0] = static_cast<uint8_t>(p);
      o[1] = static_cast<uint8_t>(p >> 8);
      o[2] = static_cast<uint8_t>(p >> 16);
    }
    // Clears the padding, 1 byte for a width of 5, so that no leftover memory goes out with the
    // block.
    std::memset(o, 0, static_cast<size_t>(out + rowBytes - o));
  }
}

namespace {

constexpr uint64_t MaskBytes = 12;
// A header this long carries the three colour masks itself.
constexpr uint32_t HeaderWithMasks = 52;

bool ValidBitCount(unsigned bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

// The checks run in block order, each relying on the ones before it. dib is written after the last
// one has passed, so a refused block leaves it untouched.
DibCheck ReadClipboardDib(const uint8_t* block, uint64_t blockBytes, ClipboardDib* dib) {
  if (!block || blockBytes < sizeof(DibHeader)) return DibBadHeaderSize;
  DibHeader h;
  // The header is copied out so that the values checked are the ones used later, whatever the
  // block's alignment.
  std::memcpy(&h, block, sizeof h);
  if (h.size < sizeof(DibHeader) || h.size > blockBytes) return DibBadHeaderSize;
  if (h.width < 1 || h.height == 0 || h.height == INT_MIN) return DibBadDimensions;
  if (h.planes != 1) return DibBadPlanes;
  if (!ValidBitCount(h.bitCount)) return DibBadBitCount;
  const bool masked = h.compression == DibColourMasks;
  if (!(h.compression == DibUncompressed || (masked && (h.bitCount == 16 || h.bitCount == 32))))
    return DibBadCompression;

  // Offsets grow in 64 bits and each is checked against the block before
  // the next one is added, so none can wrap.
  uint64_t offset = h.size;
  uint64_t masksAt = 0;
  if (masked) {
    // A 40-byte header has its masks at 40 and whatever follows starts at 52. A 52-byte header
    // holds them at 40 within itself, so the offset stays at 52.
    masksAt = h.size >= HeaderWithMasks ? sizeof(DibHeader) : h.size;
    if (masksAt + MaskBytes > blockBytes) return DibMasksOutside;
    if (h.size < HeaderWithMasks) offset += MaskBytes;
  }
  // A count of 0 means a full table up to 8 bits, 16 entries for a 4-bit block, and none above. A
  // count given with more than 8 bits still moves the pixels along, though its entries are not
  // taken.
  const uint64_t tableCount =
      h.coloursUsed != 0 ? h.coloursUsed : h.bitCount <= 8 ? uint64_t{1} << h.bitCount : 0;
  if (tableCount * 4 > blockBytes - offset) return DibTableOutside;
  const uint64_t tableAt = offset;
  offset += tableCount * 4;
  const uint64_t stride = DibStride(static_cast<uint64_t>(h.width), h.bitCount);
  const uint64_t rows = static_cast<uint64_t>(h.height < 0 ? -int64_t{h.height} : int64_t{h.height});
  // Dividing avoids a product that could overflow, and stride is at least 4 because the width is
  // at least 1. With 100 bytes left and a stride of 16, 6 rows pass and 7 are refused.
  if (stride > blockBytes - offset || rows > (blockBytes - offset) / stride) return DibPixelsOutside;

  *dib = ClipboardDib{};
  DibHeader& clean = dib->info.header;
  clean.size = sizeof(DibHeader);
  clean.width = h.width;
  // The sign is kept, so a top-down block is still described as top-down.
  clean.height = h.height;
  clean.planes = 1;
  clean.bitCount = h.bitCount;
  clean.compression = h.compression;
  if (masked) {
    std::memcpy(dib->info.entries, block + masksAt, MaskBytes);
  } else if (h.bitCount <= 8) {
    const int taken = tableCount < DibMaxColours ? static_cast<int>(tableCount) : DibMaxColours;
    std::memcpy(dib->info.entries, block + tableAt, static_cast<size_t>(taken) * 4);
    for (int i = 0; i < taken; ++i) dib->info.entries[i] &= 0x00FFFFFFu;  // the reserved byte
    dib->paletteCount = taken;
    // Pixels can name no entry past 2^bits; the rest are only passed on as palette.
    const int reachable = 1 << h.bitCount;
    // A 4-bit block with 20 entries gives a paletteCount of 20 but a coloursUsed of 16.
    clean.coloursUsed = static_cast<uint32_t>(taken < reachable ? taken : reachable);
  }
  dib->pixelOffset = offset;
  dib->pixelBytes = stride * rows;
  return DibUsable;
}
