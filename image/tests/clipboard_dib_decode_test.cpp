// CF_DIB blocks as other programs write them, decoded into the pixels the
// image gets: ImageMagick's BMP writer made the files in image/tests/dibs/
// (make.sh there) from the PPM pictures beside them, which are the
// expected pixels; the two kinds it does not write are built by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "image/clipboard_dib.h"

namespace {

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
// and its colour table.
Picture Decode(const std::vector<uint8_t>& block, DibRows* rows) {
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
  DibHeader h{};
  h.size = 40;
  h.width = width;
  h.height = height;
  h.planes = 1;
  h.bitCount = bits;
  h.compression = compression;
  h.coloursUsed = coloursUsed;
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

}  // namespace
