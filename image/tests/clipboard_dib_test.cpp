// CF_DIB blocks: the layout of a copy, and the checks on blocks from other programs.
#include "image/clipboard_dib.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

TEST(ClipboardDibPlan, LaysOutTwentyFourAndEightBitBlocks) {
  ClipboardDibPlan p;
  // 3 x 101 + 3 = 306 rounds down to 304; 40 + 304 x 10.
  ASSERT_EQ(PlanClipboardDib(32, 101, 10, &p), 0);
  EXPECT_EQ(p.header.size, 40u);
  EXPECT_EQ(p.header.width, 101);
  EXPECT_EQ(p.header.height, 10);
  EXPECT_EQ(p.header.planes, 1);
  EXPECT_EQ(p.header.bitCount, 24);
  EXPECT_EQ(p.header.compression, DibUncompressed);
  EXPECT_EQ(p.header.imageBytes | p.header.coloursUsed | p.header.coloursImportant, 0u);
  EXPECT_EQ(p.header.xPixelsPerMetre | p.header.yPixelsPerMetre, 0);
  EXPECT_EQ(p.rowBytes, 304u);
  EXPECT_EQ(p.tableBytes, 0u);
  EXPECT_EQ(p.pixelOffset, 40u);
  EXPECT_EQ(p.blockBytes, 3080u);

  ASSERT_EQ(PlanClipboardDib(8, 5, 3, &p), 0);
  EXPECT_EQ(p.header.bitCount, 8);
  EXPECT_EQ(p.header.coloursUsed, 0u);  // 0 means all 256 at 8 bits
  EXPECT_EQ(p.rowBytes, 8u);
  EXPECT_EQ(p.tableBytes, 1024u);
  EXPECT_EQ(p.pixelOffset, 1064u);
  EXPECT_EQ(p.blockBytes, 1064u + 24u);
}

TEST(ClipboardDibPlan, RefusesWhatIsNoImageAndWhatCannotBeAddressed) {
  const struct { int bits, width, height, result; } cases[] = {
      {16, 4, 4, 1}, {24, 4, 4, 1}, {32, 0, 4, 1}, {8, 4, -1, 1},
      {32, 30000, 30000, 2},  // 2.7 GB of rows
      {8, 50000, 50000, 2},   {32, INT_MAX, INT_MAX, 2},
      {32, 23170, 30000, 0},  // 2.08 GB: still addressable
  };
  for (const auto& c : cases) {
    ClipboardDibPlan p;
    EXPECT_EQ(PlanClipboardDib(c.bits, c.width, c.height, &p), c.result) << c.bits << " " << c.width << "x" << c.height;
  }
}

TEST(ClipboardDibPlan, PacksRowsBottomUpWithoutTheTopByte) {
  // 3 x 2 at 32 bits: rows of 9 bytes padded to 12, the bottom row first.
  const std::vector<uint32_t> image = {0xFF112233u, 0x00445566u, 0x7F778899u,  //
                                       0x01AABBCCu, 0x00DDEEFFu, 0x80010203u};
  ClipboardDibPlan p;
  ASSERT_EQ(PlanClipboardDib(32, 3, 2, &p), 0);
  std::vector<uint8_t> rows(p.rowBytes * 2, 0xEE);
  PackClipboardRows(p, image.data(), rows.data());
  const std::vector<uint8_t> expected = {0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0, 0, 0,
                                         0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0};
  EXPECT_EQ(rows, expected);

  // 5 x 2 at 8 bits: the padded rows are the block's rows, swapped.
  std::vector<uint8_t> indices(16);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i + 1);
  ASSERT_EQ(PlanClipboardDib(8, 5, 2, &p), 0);
  std::vector<uint8_t> packed(p.rowBytes * 2);
  PackClipboardRows(p, indices.data(), packed.data());
  EXPECT_EQ(packed, (std::vector<uint8_t>{9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// A block as another program might put it: a header, then whatever follows.
struct Block {
  std::vector<uint8_t> bytes;
  explicit Block(DibHeader h, size_t total) : bytes(total < sizeof h ? sizeof h : total, 0xA5) {
    std::memcpy(bytes.data(), &h, sizeof h);
    bytes.resize(total);
  }
  void Put(size_t at, uint32_t word) { std::memcpy(bytes.data() + at, &word, 4); }
};

DibHeader Header(int32_t width, int32_t height, uint16_t bits, uint32_t compression = DibUncompressed,
                 uint32_t coloursUsed = 0, uint32_t size = 40) {
  DibHeader h{};
  h.size = size;
  h.width = width;
  h.height = height;
  h.planes = 1;
  h.bitCount = bits;
  h.compression = compression;
  h.coloursUsed = coloursUsed;
  return h;
}

TEST(ClipboardDibRead, RefusesEveryMalformedBlock) {
  DibHeader planes0 = Header(4, 4, 24), planes2 = Header(4, 4, 24);
  planes0.planes = 0;
  planes2.planes = 2;
  DibHeader streamPast = Header(4, 4, 8, 1);
  streamPast.imageBytes = 100;
  const struct {
    const char* what;
    DibHeader header;
    size_t bytes;
    DibCheck result;
  } cases[] = {
      {"shorter than a header", Header(1, 1, 24), 39, DibBadHeaderSize},
      {"core header without its sizes", Header(1, 1, 24, 0, 0, 12), 100, DibBadDimensions},
      {"header longer than the block", Header(1, 1, 24, 0, 0, 124), 100, DibBadHeaderSize},
      {"header size wraps", Header(1, 1, 24, 0, 0, 0xFFFFFFFFu), 100, DibBadHeaderSize},
      {"width 0", Header(0, 1, 24), 100, DibBadDimensions},
      {"negative width", Header(-4, 1, 24), 100, DibBadDimensions},
      {"height 0", Header(1, 0, 24), 100, DibBadDimensions},
      {"height INT_MIN", Header(1, INT_MIN, 24), 100, DibBadDimensions},
      {"no plane", planes0, 100, DibBadPlanes},
      {"two planes", planes2, 100, DibBadPlanes},
      {"0 bits", Header(1, 1, 0), 100, DibBadBitCount},
      {"2 bits", Header(1, 1, 2), 100, DibBadBitCount},
      {"33 bits", Header(1, 1, 33), 100, DibBadBitCount},
      {"run-length 8 with 4 bits", Header(1, 1, 4, 1), 2000, DibBadCompression},
      {"run-length 4 with 8 bits", Header(1, 1, 8, 2), 2000, DibBadCompression},
      {"run-length top-down", Header(1, -1, 8, 1), 2000, DibBadCompression},
      {"run-length stream past the block", streamPast, 40 + 1024 + 99, DibPixelsOutside},
      {"run-length rows beyond the largest image", Header(INT_MAX, 2, 8, 1), 2000, DibTooLarge},
      {"JPEG", Header(1, 1, 24, 4), 2000, DibBadCompression},
      {"PNG", Header(1, 1, 24, 5), 2000, DibBadCompression},
      {"alpha masks", Header(1, 1, 32, 6), 2000, DibBadCompression},
      {"masks with 24 bits", Header(1, 1, 24, DibColourMasks), 2000, DibBadCompression},
      {"masks with 8 bits", Header(1, 1, 8, DibColourMasks), 2000, DibBadCompression},
      {"masks cut off", Header(1, 1, 32, DibColourMasks), 48, DibMasksOutside},
      {"masks of a long header past a short block", Header(1, 1, 32, DibColourMasks, 0, 44), 48,
       DibMasksOutside},
      {"implied 256 entries cut off", Header(1, 1, 8), 40 + 1020, DibTableOutside},
      {"colours used 2^32 - 1", Header(1, 1, 8, 0, 0xFFFFFFFFu), 4096, DibTableOutside},
      {"table after the masks cut off", Header(1, 1, 16, DibColourMasks, 10), 52 + 39, DibTableOutside},
      {"60 bytes claiming 4000 x 4000", Header(4000, 4000, 32), 60, DibPixelsOutside},
      {"one byte short", Header(3, 2, 24), 40 + 2 * 12 - 1, DibPixelsOutside},
      {"top-down one byte short", Header(3, -2, 24), 40 + 2 * 12 - 1, DibPixelsOutside},
      {"stride x rows beyond 64 bits", Header(INT_MAX, INT_MAX, 32), 4096, DibPixelsOutside},
      {"rows wrap 32 bits", Header(65536, 16385, 32), 4096, DibPixelsOutside},
      {"no room after the table", Header(1, 1, 8), 40 + 1024, DibPixelsOutside},
  };
  for (const auto& c : cases) {
    Block b(c.header, c.bytes);
    ClipboardDib dib;
    dib.paletteCount = -7;
    EXPECT_EQ(ReadClipboardDib(b.bytes.data(), b.bytes.size(), &dib), c.result) << c.what;
    EXPECT_EQ(dib.paletteCount, -7) << c.what << ": a refused block fills nothing";
  }
  ClipboardDib dib;
  EXPECT_EQ(ReadClipboardDib(nullptr, 4096, &dib), DibBadHeaderSize);
}

// The system may report more than was asked for: only fields are trusted to the block's end.
TEST(ClipboardDibRead, PlacesPixelsAfterHeaderMasksAndTable) {
  DibHeader streamOf6 = Header(5, 3, 4, 2);
  streamOf6.imageBytes = 6;
  const struct {
    const char* what;
    DibHeader header;
    size_t bytes;
    uint64_t pixelOffset, pixelBytes;
    int paletteCount;
    uint32_t cleanColoursUsed;
    uint16_t cleanBits;
    DibRows rows;
  } cases[] = {
      {"24-bit top-down", Header(3, -2, 24), 40 + 24, 40, 24, 0, 0, 24, DibRows::AsTheyAre},
      {"24-bit with slack after the rows", Header(3, 2, 24), 40 + 24 + 16, 40, 24, 0, 0, 24, DibRows::AsTheyAre},
      {"32-bit as X programs give it", Header(2, 2, 32), 40 + 16, 40, 16, 0, 0, 32, DibRows::AsTheyAre},
      {"16-bit masks after a 40-byte header", Header(3, 2, 16, DibColourMasks), 52 + 16, 52, 16, 0, 0, 32, DibRows::Masked},
      {"32-bit masks inside a 124-byte header", Header(2, 2, 32, DibColourMasks, 0, 124), 124 + 16, 124, 16,
       0, 0, 32, DibRows::Masked},
      {"32-bit uncompressed with an optional table", Header(2, 1, 32, 0, 5), 40 + 20 + 8, 60, 8, 0, 0, 32, DibRows::AsTheyAre},
      {"4-bit, table implied", Header(5, 3, 4), 40 + 64 + 12, 104, 12, 16, 16, 4, DibRows::AsTheyAre},
      {"8-bit, 300 colours used", Header(4, 1, 8, 0, 300), 40 + 1200 + 4, 1240, 4, 256, 256, 8, DibRows::AsTheyAre},
      {"1-bit, 1000 colours used", Header(33, 2, 1, 0, 1000), 40 + 4000 + 16, 4040, 16, 256, 2, 1, DibRows::AsTheyAre},
      {"8-bit, 3 colours used", Header(1, 1, 8, 0, 3), 40 + 12 + 4, 52, 4, 3, 3, 8, DibRows::AsTheyAre},
      {"16-bit 5-5-5 without masks", Header(3, 1, 16), 40 + 8, 40, 8, 0, 0, 32, DibRows::Masked},
      {"run-length 8, the rest of the block", Header(3, 2, 8, 1, 2), 40 + 8 + 30, 48, 30, 2, 2, 8,
       DibRows::RunLength8},
      {"run-length 4, as long as the header says", streamOf6, 40 + 64 + 30, 104, 6, 16, 16, 8,
       DibRows::RunLength4},
  };
  for (const auto& c : cases) {
    Block b(c.header, c.bytes);
    ClipboardDib dib;
    ASSERT_EQ(ReadClipboardDib(b.bytes.data(), b.bytes.size(), &dib), DibUsable) << c.what;
    EXPECT_EQ(dib.pixelOffset, c.pixelOffset) << c.what;
    EXPECT_EQ(dib.pixelBytes, c.pixelBytes) << c.what;
    EXPECT_EQ(dib.paletteCount, c.paletteCount) << c.what;
    const DibHeader& clean = dib.info.header;
    EXPECT_EQ(clean.size, 40u) << c.what;
    EXPECT_EQ(clean.width, c.header.width) << c.what;
    EXPECT_EQ(clean.height, c.header.height) << c.what;
    EXPECT_EQ(clean.bitCount, c.cleanBits) << c.what;
    EXPECT_EQ(clean.compression, DibUncompressed) << c.what;
    EXPECT_EQ(dib.rows, c.rows) << c.what;
    EXPECT_EQ(clean.coloursUsed, c.cleanColoursUsed) << c.what;
    EXPECT_EQ(clean.imageBytes | clean.coloursImportant, 0u) << c.what;
  }
}

TEST(ClipboardDibRead, CopiesMasksAndTheTableWithoutTheReservedByte) {
  // 16-bit 5-6-5 after a 40-byte header.
  Block masked(Header(1, 1, 16, DibColourMasks), 52 + 4);
  masked.Put(40, 0xF800);
  masked.Put(44, 0x07E0);
  masked.Put(48, 0x001F);
  ClipboardDib dib;
  ASSERT_EQ(ReadClipboardDib(masked.bytes.data(), masked.bytes.size(), &dib), DibUsable);
  EXPECT_EQ(dib.masks[0], 0xF800u);
  EXPECT_EQ(dib.masks[1], 0x07E0u);
  EXPECT_EQ(dib.masks[2], 0x001Fu);
  EXPECT_EQ(dib.sourceBits, 16);

  // A 124-byte header holds its masks at byte 40; what follows it is pixels.
  Block v5(Header(1, 1, 32, DibColourMasks, 0, 124), 124 + 4);
  v5.Put(40, 0x00FF0000);
  v5.Put(44, 0x0000FF00);
  v5.Put(48, 0x000000FF);
  v5.Put(124, 0x11223344);
  ASSERT_EQ(ReadClipboardDib(v5.bytes.data(), v5.bytes.size(), &dib), DibUsable);
  EXPECT_EQ(dib.masks[0], 0x00FF0000u);
  EXPECT_EQ(dib.masks[2], 0x000000FFu);
  EXPECT_EQ(dib.pixelOffset, 124u);

  // A 4-bit table: the block's reserved bytes do not reach the palette.
  Block table(Header(1, 1, 4), 40 + 64 + 4);
  for (int i = 0; i < 16; ++i) table.Put(40 + 4 * i, 0xAB000000u | static_cast<uint32_t>(i * 0x111111));
  ASSERT_EQ(ReadClipboardDib(table.bytes.data(), table.bytes.size(), &dib), DibUsable);
  ASSERT_EQ(dib.paletteCount, 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dib.info.entries[i], static_cast<uint32_t>(i * 0x111111)) << i;
}

}  // namespace
