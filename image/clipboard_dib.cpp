/*
 * Converts images to and from the DIB blocks a clipboard holds. For writing, PlanClipboardDib
 * fixes the header, offsets and total size, and PackClipboardRows then fills the pixel area from
 * that plan. For reading, ReadClipboardDib checks a block and records where its pixels lie and how
 * they become bitmap rows. DecodeClipboardDib relies on those numbers without checking them again,
 * so it needs the same block and a description that came back DibUsable.
 */
#include "image/clipboard_dib.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Writes *plan only when it returns 0. A 32-bit image 5 wide and 2 high gets rows of (5 * 24 + 31)
// / 32 * 4 = 16 bytes and a block of 40 + 32 = 72 bytes.
int PlanClipboardDib(int bits, int width, int height, ClipboardDibPlan* plan) {
  if ((bits != 32 && bits != 8) || width < 1 || height < 1) return 1;
  const unsigned blockBits = bits == 32 ? 24 : 8;
  const uint64_t rowBytes = DibStride(static_cast<uint64_t>(width), blockBits);
  const uint64_t tableBytes = bits == 8 ? uint64_t{DibMaxColours} * 4 : 0;
  const uint64_t pixelOffset = sizeof(DibHeader) + tableBytes;
  // Both factors are below 2^34 and 2^31: the product cannot overflow.
  const uint64_t blockBytes = pixelOffset + rowBytes * static_cast<uint64_t>(height);
  // Must come before the casts below: with the whole block under 2^31 bytes, its row, table and
  // offset sizes fit in 32 bits.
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
    // Flips the image: with height 3, source row 0 lands in block row 2.
    uint8_t* out = rows + static_cast<size_t>(height - 1 - y) * rowBytes;
    if (plan.header.bitCount == 8) {
      // The 8-bit source must already have the block's stride, because its padding bytes are
      // copied too.
      std::memcpy(out, static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * rowBytes, rowBytes);
      continue;
    }
    // Source words have no row padding, so row y starts exactly y * width words in.
    const uint32_t* in = static_cast<const uint32_t*>(pixels) + static_cast<size_t>(y) * width;
    uint8_t* o = out;
    for (int x = 0; x < width; ++x, o += 3) {
      const uint32_t p = in[x];
      o[0] = static_cast<uint8_t>(p);
      o[1] = static_cast<uint8_t>(p >> 8);
      o[2] = static_cast<uint8_t>(p >> 16);
    }
    // Three-byte pixels rarely end on a word boundary: at width 5, 15 bytes are written and one is
    // cleared; at width 4 nothing is left to clear.
    std::memset(o, 0, static_cast<size_t>(out + rowBytes - o));
  }
}

namespace {

constexpr uint64_t MaskBytes = 12;
// A header this long carries the three colour masks itself.
constexpr uint32_t HeaderWithMasks = 52;
constexpr uint32_t CoreHeaderBytes = 12;
constexpr uint32_t DibRunLength8 = 1;  // BI_RLE8
constexpr uint32_t DibRunLength4 = 2;  // BI_RLE4
// Decoded rows are never larger than the framework's largest image.
constexpr uint64_t MaxDecodedBytes = uint64_t{1} << 30;
// 16 bits without masks are 5-5-5.
constexpr uint32_t Masks555[3] = {0x7C00, 0x03E0, 0x001F};

bool ValidBitCount(unsigned bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Assembles the value low byte first from single bytes, so `p` needs no alignment.
uint16_t Word16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The fields of a 12-byte core header in a 40-byte one's shape.
DibHeader FromCoreHeader(const uint8_t* block) {
  // Fields a core header lacks stay 0, so the colour count later follows from the depth. Its sizes
  // are unsigned 16-bit values, so the height is never negative.
  DibHeader h{};
  h.size = CoreHeaderBytes;
  h.width = Word16(block + 4);
  h.height = Word16(block + 6);
  h.planes = Word16(block + 8);
  h.bitCount = Word16(block + 10);
  h.compression = DibUncompressed;
  return h;
}

}  // namespace

// Checks run in the order the parts lie in the block: header, masks, table, pixels. *dib is
// written only after the last one, so a refused block leaves it untouched.
DibCheck ReadClipboardDib(const uint8_t* block, uint64_t blockBytes, ClipboardDib* dib) {
  if (!block || blockBytes < 4) return DibBadHeaderSize;
  uint32_t headerSize;
  std::memcpy(&headerSize, block, sizeof headerSize);
  const bool core = headerSize == CoreHeaderBytes;
  DibHeader h;
  if (core) {
    if (blockBytes < CoreHeaderBytes) return DibBadHeaderSize;
    h = FromCoreHeader(block);
  } else {
    if (blockBytes < sizeof(DibHeader)) return DibBadHeaderSize;
    std::memcpy(&h, block, sizeof h);
    // Keeping the header within the block also keeps `blockBytes - offset` below from wrapping
    // under zero.
    if (h.size < sizeof(DibHeader) || h.size > blockBytes) return DibBadHeaderSize;
  }
  // INT_MIN has no positive counterpart in 32 bits.
  if (h.width < 1 || h.height == 0 || h.height == INT_MIN) return DibBadDimensions;
  if (h.planes != 1) return DibBadPlanes;
  if (!ValidBitCount(h.bitCount) || (core && (h.bitCount == 16 || h.bitCount == 32))) return DibBadBitCount;
  const bool masked = h.compression == DibColourMasks && (h.bitCount == 16 || h.bitCount == 32);
  const bool runLength = (h.compression == DibRunLength8 && h.bitCount == 8) ||
                         (h.compression == DibRunLength4 && h.bitCount == 4);
  if (!(h.compression == DibUncompressed || masked || runLength)) return DibBadCompression;
  if (runLength && h.height < 0) return DibBadCompression;  // run-length rows are bottom-up only

  // Offsets grow in 64 bits and each is checked against the block before
  // the next one is added, so none can wrap.
  uint64_t offset = h.size;
  uint64_t masksAt = 0;
  if (masked) {
    // With a 40-byte header the masks sit at 40 and the table at 52. With a 56-byte header the
    // masks are still at 40, but the table starts at 56, as the header's size already covers them.
    masksAt = h.size >= HeaderWithMasks ? sizeof(DibHeader) : h.size;
    if (masksAt + MaskBytes > blockBytes) return DibMasksOutside;
    if (h.size < HeaderWithMasks) offset += MaskBytes;
  }
  const uint64_t entryBytes = core ? 3 : 4;
  // A stated count is honoured at every depth: a 24-bit block with 16 colours has its pixels 64
  // bytes further on. When it is 0, a 4-bit block has 16 entries and a 24-bit one none.
  const uint64_t tableCount =
      h.coloursUsed != 0 ? h.coloursUsed : h.bitCount <= 8 ? uint64_t{1} << h.bitCount : 0;
  if (tableCount * entryBytes > blockBytes - offset) return DibTableOutside;
  const uint64_t tableAt = offset;
  offset += tableCount * entryBytes;
  const uint64_t width = static_cast<uint64_t>(h.width);
  const uint64_t rows = static_cast<uint64_t>(h.height < 0 ? -int64_t{h.height} : int64_t{h.height});
  // 16-bit pixels are widened even without masks; uncompressed 32-bit ones are taken as they are.
  const bool widened = masked || h.bitCount == 16;
  uint64_t pixelBytes = 0, decodedBytes = 0;
  if (runLength) {
    const uint64_t available = blockBytes - offset;
    pixelBytes = h.imageBytes != 0 ? h.imageBytes : available;
    if (pixelBytes > available) return DibPixelsOutside;
    // Both factors are below 2^32: no wrap.
    decodedBytes = DibStride(width, 8) * rows;
  } else {
    const uint64_t stride = DibStride(width, h.bitCount);
    // Dividing bounds the product below by the bytes left: with 100 bytes and a stride of 16, 6
    // rows pass and 7 are refused. The stride is never 0, as the width is at least 1.
    if (stride > blockBytes - offset || rows > (blockBytes - offset) / stride) return DibPixelsOutside;
    pixelBytes = stride * rows;
    if (widened) decodedBytes = DibStride(width, 32) * rows;
  }
  if (decodedBytes > MaxDecodedBytes) return DibTooLarge;

  *dib = ClipboardDib{};
  // The header is rebuilt rather than copied, so resolution and image size stay 0. The height
  // keeps its sign, and with it the row order.
  DibHeader& clean = dib->info.header;
  clean.size = sizeof(DibHeader);
  clean.width = h.width;
  clean.height = h.height;
  clean.planes = 1;
  clean.bitCount = runLength ? 8 : widened ? 32 : h.bitCount;
  clean.compression = DibUncompressed;
  dib->rows = runLength ? (h.bitCount == 8 ? DibRows::RunLength8 : DibRows::RunLength4)
              : widened ? DibRows::Masked
                        : DibRows::AsTheyAre;
  if (widened) {
    dib->sourceBits = h.bitCount;
    if (masked) std::memcpy(dib->masks, block + masksAt, MaskBytes);
    else std::memcpy(dib->masks, Masks555, MaskBytes);
  } else if (h.bitCount <= 8) {
    // Bounds the copy to the size of info.entries, whatever count the block states.
    const int taken = tableCount < DibMaxColours ? static_cast<int>(tableCount) : DibMaxColours;
    for (int i = 0; i < taken; ++i) {
      const uint8_t* e = block + tableAt + static_cast<uint64_t>(i) * entryBytes;
      // Blue, green, red; the reserved byte of a 4-byte entry is dropped.
      dib->info.entries[i] = static_cast<uint32_t>(e[0] | e[1] << 8 | e[2] << 16);
    }
    dib->paletteCount = taken;
    // Pixels can name no entry past 2^bits; the rest are only passed on as palette.
    const int reachable = 1 << h.bitCount;
    // A 4-bit block stating 20 colours yields 20 palette entries but a header count of 16.
    clean.coloursUsed = static_cast<uint32_t>(taken < reachable ? taken : reachable);
  }
  dib->pixelOffset = offset;
  dib->pixelBytes = pixelBytes;
  dib->decodedBytes = decodedBytes;
  return DibUsable;
}

namespace {

// A run-length stream into 8-bit rows (bottom row first, as the stream
// runs). Pixels right of the width are dropped; the stream ends at its end
// of picture, past the last row, or where it is cut off.
void DecodeRunLength(const uint8_t* in, uint64_t n, bool four, uint64_t width, uint64_t rows, uint8_t* out) {
  const uint64_t stride = DibStride(width, 8);
  // Skipped pixels, short rows and early returns rely on this clearing to read as index 0.
  std::memset(out, 0, stride * rows);
  uint64_t x = 0, y = 0, i = 0;
  // Testing y before `row` is formed means a move past the last row ends the decoding instead of
  // writing outside `out`.
  while (i + 1 < n && y < rows) {
    const unsigned count = in[i], value = in[i + 1];
    i += 2;
    uint8_t* row = out + y * stride;
    if (count > 0) {
      // x may already lie beyond the width, since it advances by full run lengths; the test keeps
      // `width - x` from wrapping.
      const uint64_t inside = x < width ? std::min<uint64_t>(count, width - x) : 0;
      if (inside == 0) {
      } else if (!four) {
        std::memset(row + x, static_cast<int>(value), inside);
      } else {
        // The two nibbles alternate, high one first: value 0x3A with count 3 gives 3, 10, 3.
        for (uint64_t k = 0; k < inside; ++k) row[x + k] = static_cast<uint8_t>(k & 1 ? value & 15 : value >> 4);
      }
      x += count;
      continue;
    }
    if (value == 0) {  // end of row
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return;
    } else if (value == 2) {  // move right and up
      if (i + 1 >= n) return;
      x += in[i];
      y += in[i + 1];
      i += 2;
    } else {  // `value` pixels as they are, padded to a 16-bit boundary
      // Five 4-bit pixels take 3 bytes, and the stream then advances by 4.
      const uint64_t bytes = four ? (value + 1) / 2 : value;
      if (bytes > n - i) return;
      const uint64_t inside = x < width ? std::min<uint64_t>(value, width - x) : 0;
      for (uint64_t k = 0; k < inside; ++k)
        row[x + k] = four ? static_cast<uint8_t>(k & 1 ? in[i + k / 2] & 15 : in[i + k / 2] >> 4) : in[i + k];
      x += value;
      // The padding can carry i one past n when the stream stops without it; the loop condition
      // then ends the decoding.
      i += (bytes + 1) & ~uint64_t{1};
    }
  }
}

struct Channel {
  uint32_t mask = 0;
  unsigned shift = 0;
  uint64_t max = 0;  // the channel's full scale
};

// Mask 0x03E0 gives shift 5 and max 31. A zero mask must return early, as the search for its
// lowest set bit would never end.
Channel ChannelOf(uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (mask == 0) return c;
  while (!(mask >> c.shift & 1)) ++c.shift;
  c.max = mask >> c.shift;
  return c;
}

uint32_t Widen(uint32_t pixel, const Channel& c) {
  if (c.max == 0) return 0;
  const uint64_t v = (pixel & c.mask) >> c.shift;
  // Adding half of max rounds to nearest: with max 31, 16 becomes 4095 / 31 = 132 and 31 becomes
  // 255. The 64-bit product leaves room for a 32-bit wide channel.
  return static_cast<uint32_t>((v * 255 + c.max / 2) / c.max);
}

void DecodeMasked(const uint8_t* in, const ClipboardDib& dib, uint8_t* out) {
  const uint64_t width = static_cast<uint64_t>(dib.info.header.width);
  const int32_t height = dib.info.header.height;
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -int64_t{height} : int64_t{height});
  const uint64_t inStride = DibStride(width, static_cast<unsigned>(dib.sourceBits));
  const Channel red = ChannelOf(dib.masks[0]), green = ChannelOf(dib.masks[1]), blue = ChannelOf(dib.masks[2]);
  const bool sixteen = dib.sourceBits == 16;
  for (uint64_t y = 0; y < rows; ++y) {
    const uint8_t* from = in + y * inStride;
    uint32_t* to = reinterpret_cast<uint32_t*>(out + y * width * 4);
    for (uint64_t x = 0; x < width; ++x) {
      uint32_t p;
      if (sixteen) {
        // Pixels may start at any byte offset, so both depths are read without assuming alignment.
        p = Word16(from + 2 * x);
      } else {
        std::memcpy(&p, from + 4 * x, 4);
      }
      // The top byte stays 0, so any bits outside the three masks are lost.
      to[x] = Widen(p, red) << 16 | Widen(p, green) << 8 | Widen(p, blue);
    }
  }
}

}  // namespace

void DecodeClipboardDib(const uint8_t* block, const ClipboardDib& dib, uint8_t* out) {
  const uint8_t* pixels = block + dib.pixelOffset;
  const uint64_t width = static_cast<uint64_t>(dib.info.header.width);
  // Meaningless for a top-down masked block, whose height is negative; DecodeMasked works out its
  // own row count.
  const uint64_t rows = static_cast<uint64_t>(dib.info.header.height);  // run-length rows are bottom-up
  switch (dib.rows) {
    case DibRows::RunLength8: DecodeRunLength(pixels, dib.pixelBytes, false, width, rows, out); break;
    case DibRows::RunLength4: DecodeRunLength(pixels, dib.pixelBytes, true, width, rows, out); break;
    case DibRows::Masked: DecodeMasked(pixels, dib, out); break;
    case DibRows::AsTheyAre: break;
  }
}
