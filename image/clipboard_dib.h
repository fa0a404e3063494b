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

// How the rows of a usable block become the rows of the bitmap.
enum class DibRows {
  AsTheyAre,   // the block's rows at pixelOffset are the bitmap's
  RunLength8,  // an RLE8 stream of pixelBytes at pixelOffset, decoded to 8-bit rows
  RunLength4,  // an RLE4 stream, decoded to 8-bit rows
  Masked,      // 16- or 32-bit pixels and their colour masks, widened to 32-bit 0x00RRGGBB rows
};

// What a usable block gives: a clean header with its colour table for
// building the bitmap, the block's colour table for an image's palette, and
// where its pixels lie.
struct ClipboardDib {
  DibInfo info;          // header size 40, uncompressed; 8 bits or fewer with
                         // info.header.coloursUsed entries
  int paletteCount;      // 8 bits or fewer: entries taken from the block's table (at
                         // most 256, in info.entries); otherwise 0
  DibRows rows;
  uint32_t masks[3];     // Masked: the red, green and blue bits of a block's pixel
  int sourceBits;        // Masked: 16 or 32
  uint64_t pixelOffset;  // from the start of the block
  uint64_t pixelBytes;   // the block's bytes of pixels: stride x rows, or the run-length stream
  uint64_t decodedBytes; // rows other than AsTheyAre: what DecodeClipboardDib writes
};

// Results of ReadClipboardDib: 0 usable, anything else refused.
enum DibCheck : int {
  DibUsable = 0,
  DibBadHeaderSize,   // neither the 12-byte core header nor 40 bytes or more, or longer than the block
  DibBadDimensions,   // width below 1, height 0 or INT_MIN
  DibBadPlanes,       // not one plane
  DibBadBitCount,     // not 1, 4, 8, 16, 24 or 32 (1, 4, 8 or 24 with a core header)
  DibBadCompression,  // none of: uncompressed; masks with 16 or 32 bits; RLE8 with 8
                      // bits or RLE4 with 4, bottom-up
  DibMasksOutside,    // the colour masks run past the block
  DibTableOutside,    // the colour table runs past the block
  DibPixelsOutside,   // the rows, or the run-length stream the header states, run past the block
  DibTooLarge,        // decoded rows larger than the largest image
};

// Checks every field of a CF_DIB block of `blockBytes` bytes (as the system
// reports its size) and, when it is usable, fills `dib` from a copy of its
// header, masks and at most 256 colour entries. A 12-byte core header has
// 16-bit sizes and a table of 3-byte entries. Masks follow a 40-byte header
// and lie inside a longer one (52 bytes or more); the colour table follows
// them; the pixels follow the table. A run-length stream is as long as the
// header's image size, or the rest of the block when that is 0.
DibCheck ReadClipboardDib(const uint8_t* block, uint64_t blockBytes, ClipboardDib* dib);

// Writes the bitmap's rows of a usable block whose rows are not AsTheyAre
// into `out` (dib.decodedBytes bytes), in the block's row order. Run-length
// pixels the stream never sets are index 0; a stream that is cut off ends
// the picture there. Mask channels are widened so that full scale is 255
// (v x 255 / max, rounded); a zero mask gives 0.
void DecodeClipboardDib(const uint8_t* block, const ClipboardDib& dib, uint8_t* out);
