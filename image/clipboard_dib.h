// The device-independent bitmap blocks of the clipboard (CF_DIB): the layout
// of the block an image is copied into, and the checks a block from another
// program must pass before any of it reaches GDI. Platform-free.
#pragma once

#include <cstdint>

// The 40-byte header of a DIB, laid out as the platform's BITMAPINFOHEADER.
struct DibHeader {
  uint32_t size;
  int32_t width;
  int32_t height;  // positive: rows bottom-up; negative: top-down
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;
  uint32_t imageBytes;
  int32_t xPixelsPerMetre;
  int32_t yPixelsPerMetre;
  uint32_t coloursUsed;
  uint32_t coloursImportant;
};
static_assert(sizeof(DibHeader) == 40);

constexpr uint32_t DibUncompressed = 0;  // BI_RGB
constexpr uint32_t DibColourMasks = 3;   // BI_BITFIELDS
constexpr int DibMaxColours = 256;

// A header followed by either three colour masks or up to 256 colour entries
// (0x00RRGGBB words), laid out as the platform's BITMAPINFO.
struct DibInfo {
  DibHeader header;
  uint32_t entries[DibMaxColours];
};

// Bytes of one row of a DIB: rows are padded to whole 32-bit words.
constexpr uint64_t DibStride(uint64_t width, unsigned bitCount) { return (width * bitCount + 31) / 32 * 4; }

// ---------------------------------------------------------------- writing

// The largest block a copy asks for: what a 32-bit process can address.
constexpr uint64_t MaxClipboardBlockBytes = 0x7FFFFFFF;

struct ClipboardDibPlan {
  DibHeader header;      // 40 bytes, 24 or 8 bits, height positive, the rest 0
  uint32_t rowBytes;     // bytes of one row in the block
  uint32_t tableBytes;   // 1,024 for an 8-bit image, else 0
  uint32_t pixelOffset;  // where the bottom row starts
  uint64_t blockBytes;   // header, table and all rows
};

// Lays out the CF_DIB block of a `bits`-bit (32 or 8) image: a 32-bit image
// goes as 24 bits, an 8-bit one as 8 bits with its 256-entry table, rows
// bottom-up. 0; 1 not an image's depth or size; 2 the block would not fit in
// the address space (an allocation failure to the caller).
int PlanClipboardDib(int bits, int width, int height, ClipboardDibPlan* plan);

// Writes an image's rows into the block's pixel area, bottom row first: a
// 32-bit image's 0x00RRGGBB words (top-down rows of `width`) as blue, green,
// red bytes with zeroed padding; an 8-bit image's padded rows as they are.
// `plan` is the image's own layout.
void PackClipboardRows(const ClipboardDibPlan& plan, const void* pixels, uint8_t* rows);

// ---------------------------------------------------------------- reading

// What a usable block gives: a clean header with its masks or colour table
// for building the bitmap, the block's colour table for an image's palette,
// and where its pixels lie.
struct ClipboardDib {
  DibInfo info;          // header size 40; masks (compression DibColourMasks) or
                         // info.header.coloursUsed entries
  int paletteCount;      // 8 bits or fewer: entries taken from the block's table (at
                         // most 256, in info.entries); otherwise 0
  uint64_t pixelOffset;  // from the start of the block
  uint64_t pixelBytes;   // stride x rows
};

// Results of ReadClipboardDib: 0 usable, anything else refused.
enum DibCheck : int {
  DibUsable = 0,
  DibBadHeaderSize,   // below 40 bytes, or longer than the block
  DibBadDimensions,   // width below 1, height 0 or INT_MIN
  DibBadPlanes,       // not one plane
  DibBadBitCount,     // not 1, 4, 8, 16, 24 or 32
  DibBadCompression,  // neither uncompressed nor masks with 16 or 32 bits
  DibMasksOutside,    // the colour masks run past the block
  DibTableOutside,    // the colour table runs past the block
  DibPixelsOutside,   // the rows run past the block
};

// Checks every field of a CF_DIB block of `blockBytes` bytes (as the system
// reports its size) and, when it is usable, fills `dib` from a copy of its
// header, masks and at most 256 colour entries. Masks follow a 40-byte header
// and lie inside a longer one (52 bytes or more); the colour table follows
// them; the pixels follow the table.
DibCheck ReadClipboardDib(const uint8_t* block, uint64_t blockBytes, ClipboardDib* dib);
