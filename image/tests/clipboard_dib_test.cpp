// CF_DIB blocks: the layout of a copy, and the checks on blocks from other programs.
#include "image/clipboard_dib.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the sizes and offsets of a planned block for both source depths: a 32-bit image is copied
// as 24-bit rows without a table, an 8-bit one keeps its indices and brings its colour table.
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
  // The OR is zero only if each of the three fields is zero.
  EXPECT_EQ(p.header.imageBytes | p.header.coloursUsed | p.header.coloursImportant, 0u);
  EXPECT_EQ(p.header.xPixelsPerMetre | p.header.yPixelsPerMetre, 0);
  EXPECT_EQ(p.rowBytes, 304u);
  EXPECT_EQ(p.tableBytes, 0u);
  EXPECT_EQ(p.pixelOffset, 40u);
  EXPECT_EQ(p.blockBytes, 3080u);

  // A row of 5 bytes is padded to 8. The 256 table entries of 4 bytes take 1024, so the pixels
  // start at 40 + 1024 = 1064, and three rows add 24.
  ASSERT_EQ(PlanClipboardDib(8, 5, 3, &p), 0);
  EXPECT_EQ(p.header.bitCount, 8);
  EXPECT_EQ(p.header.coloursUsed, 0u);  // 0 means all 256 at 8 bits
  EXPECT_EQ(p.rowBytes, 8u);
  EXPECT_EQ(p.tableBytes, 1024u);
  EXPECT_EQ(p.pixelOffset, 1064u);
  EXPECT_EQ(p.blockBytes, 1064u + 24u);
}

TEST(ClipboardDibPlan, RefusesWhatIsNoImageAndWhatCannotBeAddressed) {
  // Result 1 means a depth other than 8 or 32, or a side below 1; 24 bits is refused as a source
  // although it is what a copy contains. Result 2 means too many bytes. The accepted size has rows
  // of 69510 bytes padded to 69512, and 30000 of them stay just below 2^31. The INT_MAX case needs
  // about 1.4 x 10^19 bytes, which even signed 64-bit arithmetic cannot hold.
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
  // Filled with a non-zero byte so that the three padding bytes of each row pass only if the
  // packer writes the zeros itself.
  std::vector<uint8_t> rows(p.rowBytes * 2, 0xEE);
  PackClipboardRows(p, image.data(), rows.data());
  // The word 0x01AABBCC becomes CC BB AA: blue first, with the top byte dropped.
  const std::vector<uint8_t> expected = {0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0, 0, 0,
                                         0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0};
  EXPECT_EQ(rows, expected);

  // 5 x 2 at 8 bits: the padded rows are the block's rows, swapped.
  std::vector<uint8_t> indices(16);
  // Numbered from 1, so the second source row is 9 to 16. Its padding bytes 14, 15 and 16 turn up
  // in the result, because 8-bit rows are copied whole and not zeroed at the end as the 24-bit
  // ones are.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i + 1);
  ASSERT_EQ(PlanClipboardDib(8, 5, 2, &p), 0);
  std::vector<uint8_t> packed(p.rowBytes * 2);
  PackClipboardRows(p, indices.data(), packed.data());
  EXPECT_EQ(packed, (std::vector<uint8_t>{9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// A block as another program might put it: a header, then whatever follows.
struct Block {
  std::vector<uint8_t> bytes;
  // Room for a full header is made first, so the copy below stays inside the vector even when
  // `total` is smaller; the resize then cuts the block, as for the 39-byte case. The filler is
  // non-zero, so bytes taken from beyond the header do not look like cleared ones.
  explicit Block(DibHeader h, size_t total) : bytes(total < sizeof h ? sizeof h : total, 0xA5) {
    std::memcpy(bytes.data(), &h, sizeof h);
    bytes.resize(total);
  }
  // Writes four bytes at any alignment; `at + 4` must not pass the end of the block.
  void Put(size_t at, uint32_t word) { std::memcpy(bytes.data() + at, &word, 4); }
};

// `size` is only what the header claims about itself. It does not affect how many bytes Block
// stores, so the two can be made to disagree.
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

// CF_DIB blocks as other programs write them, decoded into the pixels the
// image gets: ImageMagick's BMP writer made the files in image/tests/dibs/
// (make.sh there) from the PPM pictures beside them, which are the
// expected pixels; the two kinds it does not write are built by hand.

const std::string Dibs = std::string(QOR_SOURCE_DIR) + "/image/tests/dibs/";

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top-down
  bool operator==(const Picture&) const = default;
};

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A plain (P3) PPM with a maximum of 255.
Picture ReadPpm(const std::string& path) {
  std::ifstream in(path);
  std::string magic;
  int max = 0;
  Picture p;
  in >> magic >> p.width >> p.height >> max;
  for (int i = 0; i < p.width * p.height; ++i) {
    uint32_t r, g, b;
    in >> r >> g >> b;
    p.pixels.push_back(r << 16 | g << 8 | b);
  }
  return p;
}

// The picture of a block, as the image would get it: the checked block's
// rows, decoded when they are not plain rows, read through the clean header
// and its colour table. The block is read from a copy of exactly its size,
// with no spare capacity after it, so that a read past it is caught.
Picture Decode(const std::vector<uint8_t>& given, DibRows* rows) {
  const std::vector<uint8_t> block(given);
  ClipboardDib dib;
  EXPECT_EQ(ReadClipboardDib(block.data(), block.size(), &dib), DibUsable);
  *rows = dib.rows;
  const uint8_t* bits = block.data() + dib.pixelOffset;
  std::vector<uint8_t> decoded(dib.decodedBytes);
  if (dib.rows != DibRows::AsTheyAre) {
    DecodeClipboardDib(block.data(), dib, decoded.data());
    bits = decoded.data();
  }
  const DibHeader& h = dib.info.header;
  EXPECT_EQ(h.compression, DibUncompressed);
  Picture p;
  p.width = h.width;
  p.height = h.height < 0 ? -h.height : h.height;
  const uint64_t stride = DibStride(static_cast<uint64_t>(h.width), h.bitCount);
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = bits + stride * static_cast<uint64_t>(h.height < 0 ? y : p.height - 1 - y);
    for (int x = 0; x < p.width; ++x) {
      uint32_t c = 0;
      if (h.bitCount == 24) {
        c = static_cast<uint32_t>(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
      } else if (h.bitCount == 32) {
        std::memcpy(&c, row + 4 * x, 4);
        c &= 0xFFFFFFu;
      } else {
        const int bitsPer = h.bitCount, perByte = 8 / bitsPer;
        const int index = row[x / perByte] >> (8 - bitsPer * (x % perByte + 1)) & ((1 << bitsPer) - 1);
        EXPECT_LT(index, static_cast<int>(h.coloursUsed));
        c = dib.info.entries[index];
      }
      p.pixels.push_back(c);
    }
  }
  return p;
}

std::string Hex(const Picture& p) {
  std::ostringstream s;
  s << p.width << "x" << p.height << std::hex;
  for (size_t i = 0; i < p.pixels.size(); ++i) s << (i % static_cast<size_t>(p.width ? p.width : 1) ? " " : "\n") << p.pixels[i];
  return s.str();
}

TEST(ClipboardDibDecode, BlocksOfAnIndependentWriterGiveThePictureItWasGiven) {
  const struct {
    const char* file;
    const char* picture;
    DibRows rows;
  } cases[] = {
      {"rgb24.bmp", "many.ppm", DibRows::AsTheyAre},
      {"pal8.bmp", "many.ppm", DibRows::AsTheyAre},
      {"pal4.bmp", "six.ppm", DibRows::AsTheyAre},
      {"pal1.bmp", "two.ppm", DibRows::AsTheyAre},
      {"v5_24.bmp", "many.ppm", DibRows::AsTheyAre},
      {"v5_8.bmp", "many.ppm", DibRows::AsTheyAre},
      {"v5_32a.bmp", "many.ppm", DibRows::Masked},  // the alpha mask is not a colour
      {"rle8.bmp", "many.ppm", DibRows::RunLength8},
      {"core8.bmp", "many.ppm", DibRows::AsTheyAre},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> file = FileBytes(Dibs + c.file);
    ASSERT_GT(file.size(), 14u) << c.file;
    const std::vector<uint8_t> block(file.begin() + 14, file.end());
    DibRows rows;
    const Picture got = Decode(block, &rows);
    const Picture expected = ReadPpm(Dibs + c.picture);
    EXPECT_EQ(rows, c.rows) << c.file;
    EXPECT_EQ(got, expected) << c.file << ": got " << Hex(got) << "\nexpected " << Hex(expected);
  }
}

// 16-bit blocks keep 5 or 6 bits of a channel, rounded as the writer
// chooses: 0 and full scale are exact (white stays 255, 255, 255, where
// widening by shifting gives 248, 252, 248), any other value within one
// step of the channel.
TEST(ClipboardDibDecode, SixteenBitBlocksOfThatWriterKeepFullScale) {
  const struct {
    const char* file;
    int steps[3];  // red, green, blue: 2^bits - 1
  } cases[] = {{"rgb565.bmp", {31, 63, 31}}, {"rgb555.bmp", {31, 31, 31}}};
  const Picture expected = ReadPpm(Dibs + "many.ppm");
  for (const auto& c : cases) {
    std::vector<uint8_t> file = FileBytes(Dibs + c.file);
    ASSERT_GT(file.size(), 14u) << c.file;
    DibRows rows;
    const Picture got = Decode(std::vector<uint8_t>(file.begin() + 14, file.end()), &rows);
    EXPECT_EQ(rows, DibRows::Masked) << c.file;
    ASSERT_EQ(got.pixels.size(), expected.pixels.size()) << c.file;
    for (size_t i = 0; i < got.pixels.size(); ++i) {
      for (int channel = 0; channel < 3; ++channel) {
        const int shift = 16 - 8 * channel;
        const int want = expected.pixels[i] >> shift & 255, have = got.pixels[i] >> shift & 255;
        const int step = (255 + c.steps[channel] - 1) / c.steps[channel];
        if (want == 0 || want == 255) EXPECT_EQ(have, want) << c.file << " pixel " << i << " channel " << channel;
        else EXPECT_LE(std::abs(have - want), step) << c.file << " pixel " << i << " channel " << channel;
      }
    }
  }
}

// Little-endian bytes of a 40-byte header.
std::vector<uint8_t> HeaderBytes(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                                 uint32_t coloursUsed = 0) {
  const DibHeader h = Header(width, height, bits, compression, coloursUsed);
  std::vector<uint8_t> bytes(sizeof h);
  std::memcpy(bytes.data(), &h, sizeof h);
  return bytes;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

void AppendWords(std::vector<uint8_t>& to, const std::vector<uint32_t>& words) {
  for (const uint32_t w : words)
    for (int k = 0; k < 4; ++k) to.push_back(static_cast<uint8_t>(w >> 8 * k));
}

// RLE4 and plain 16 bits, which that writer does not make: the streams are
// written out by hand, the expected pixels are the picture they describe.
TEST(ClipboardDibDecode, RunLengthFourAndSixteenBitsWithoutMasks) {
  const uint32_t K = 0x000000, W = 0xFFFFFF, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;
  // 5 x 3, bottom row first: a run of R G R G and the row's end; the middle
  // row moves two right and gets 4 absolute pixels B W B R from there, the
  // last past the right edge; the top row: a run of 7, W K W K W and two
  // past the edge, then the picture's end.
  std::vector<uint8_t> rle4 = HeaderBytes(5, 3, 4, 2, 5);
  AppendWords(rle4, {K, W, R, G, B});
  Append(rle4, {4, 0x23,            // R G R G
                0, 0,               // next row, x = 0
                0, 2, 2, 0,         // to (2, 1)
                0, 4, 0x41, 0x42,   // absolute: B W B R
                0, 0,               // next row
                7, 0x10,            // W K W K W K W
                0, 1,               // the picture's end
                1, 0x22});          // never read
  DibRows rows;
  Picture got = Decode(rle4, &rows);
  EXPECT_EQ(rows, DibRows::RunLength4);
  Picture expected{5, 3, {W, K, W, K, W,  //
                          K, K, B, W, B,  //
                          R, G, R, G, K}};
  EXPECT_EQ(got, expected) << Hex(got);

  // 2 x 2 top-down 16-bit without masks: 5-5-5, full scale widened to 255.
  std::vector<uint8_t> plain = HeaderBytes(2, -2, 16, DibUncompressed);
  Append(plain, {0xFF, 0x7F, 0x00, 0x7C,    // white, red
                 0x10, 0x42, 0x1F, 0x00});  // (16, 16, 16), blue
  got = Decode(plain, &rows);
  EXPECT_EQ(rows, DibRows::Masked);
  expected = {2, 2, {W, R, 0x848484, B}};  // 16 of 31 is 131.6, rounded
  EXPECT_EQ(got, expected) << Hex(got);
}

// An RLE8 stream that the block's end cuts off inside an escape keeps what
// came before it and reads nothing past the block.
TEST(ClipboardDibDecode, RunLengthEightCutOffInsideAnEscape) {
  const uint32_t K = 0x000000, W = 0xFFFFFF, R = 0xFF0000, G = 0x00FF00;
  const struct {
    const char* what;
    std::vector<uint8_t> stream;
    std::vector<uint32_t> expected;  // 4 x 2, top row first
  } cases[] = {
      {"an absolute run of odd length without its pad byte", {0, 3, 1, 2, 3}, {K, K, K, K, W, R, G, K}},
      {"an absolute run missing its last pixel", {2, 1, 0, 3, 2, 3}, {K, K, K, K, W, W, K, K}},
      {"a delta without its two bytes", {2, 2, 0, 2}, {K, K, K, K, R, R, K, K}},
      {"a delta with one of its two bytes", {2, 2, 0, 2, 1}, {K, K, K, K, R, R, K, K}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> block = HeaderBytes(4, 2, 8, 1, 4);
    AppendWords(block, {K, W, R, G});
    Append(block, c.stream);
    DibRows rows;
    const Picture got = Decode(block, &rows);
    EXPECT_EQ(rows, DibRows::RunLength8) << c.what;
    EXPECT_EQ(got, (Picture{4, 2, c.expected})) << c.what << ": got " << Hex(got);
  }
}

}  // namespace
