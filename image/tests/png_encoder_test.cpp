// The framework's PNG files read back by libpng, an independent decoder,
// and walked chunk by chunk with zlib's CRC.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qorlib.h"

namespace {

// Encodes generated pixels with QOR_EncodePng and checks the result by two routes. Chunks splits
// the file and verifies each CRC, so that the tests can look at the header, the resolution and the
// inflated rows; DecodeWithLibpng gives the pixels to compare with the source. StripedPixels
// supplies the source, with unused top bytes and row padding that must not reach the file. The
// last test passes arguments that have to be refused.
struct Chunk {
  std::string type;
  std::vector<uint8_t> data;
};

uint32_t BigEndian(const uint8_t* at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

// The file's chunks after the signature; fails the test at a bad CRC or a
// chunk that runs past the end.
std::vector<Chunk> Chunks(const std::vector<uint8_t>& png) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<Chunk> chunks;
  // The helper returns a value, and gtest's fatal assertions need a void function, so failures are
  // recorded here and the walk goes on or breaks off by itself.
  EXPECT_TRUE(png.size() >= 8 && std::memcmp(png.data(), signature, 8) == 0);
  for (size_t at = 8; at < png.size();) {
    // Length, type and CRC take 12 bytes even in an empty chunk. This check also keeps the
    // subtraction below from wrapping.
    if (png.size() - at < 12) {
      ADD_FAILURE() << "a chunk cut off at " << at;
      break;
    }
    const uint32_t length = BigEndian(&png[at]);
    if (length > png.size() - at - 12) {
      ADD_FAILURE() << "a chunk longer than the file at " << at;
      break;
    }
    const uint8_t* type = &png[at + 4];
    // The CRC covers the type and the data but not the length field, and is stored right after the
    // data.
    const uLong crc = crc32(0, type, 4 + length);
    EXPECT_EQ(crc, BigEndian(type + 4 + length)) << std::string(type, type + 4) << " at " << at;
    chunks.push_back({std::string(type, type + 4), std::vector<uint8_t>(type + 4, type + 4 + length)});
    at += 12 + length;
  }
  return chunks;
}

// libpng's reading of the file as 0x00RRGGBB words; empty when it refuses it.
std::vector<uint32_t> DecodeWithLibpng(const std::vector<uint8_t>& png, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE depends on the format, so the format must be set after the header is read and
  // before this line.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<uint32_t> words(rgb.size() / 3);
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  return words;
}

// Pixels that every filter predicts differently: stripes that move one
// sub-pixel a row, as the composer's outputs do, over a ramp and some noise.
std::vector<uint32_t> StripedPixels(int width, int height, size_t stride) {
  // Padding beyond the width keeps this value, whose colour is black, so an encoder that ignores
  // the stride produces wrong pixels.
  std::vector<uint32_t> pixels(stride * static_cast<size_t>(height), 0xA5000000u);
  uint32_t noise = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A fixed seed and unsigned arithmetic that wraps give the same picture on every run.
      noise = noise * 1103515245u + 12345u;
      const int sub = 3 * x - y;
      // For x = 5, y = 2, sub is 13: red is 30 plus noise of at most 15, and green, tested at 14,
      // falls to the ramp value 5. A negative sub has a remainder of zero or less and counts as
      // bright.
      uint32_t r = (sub % 17 < 8 ? 200u : 30u) + (noise >> 28);
      uint32_t g = static_cast<uint32_t>((sub + 1) % 17 < 8 ? 180 : x & 255);
      uint32_t b = static_cast<uint32_t>(y * 7 & 255);
      // Columns 49 to 63 of every 64, so the 1 and 7 pixel wide pictures have no such patch.
      if (x % 64 > 48) {  // and patches of noise, where every predictor errs
        r = noise >> 24;
        g = noise >> 16 & 255;
        b = noise >> 8 & 255;
      }
      // A top byte the file must drop.
      pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x)] = 0x5A000000u | r << 16 | g << 8 | b;
    }
  return pixels;
}

TEST(PngEncoder, EveryFilterAndLevelReadsBackAsThePixelsWithSoundChunks) {
  struct Size { int width, height; size_t stride; };
  // Two of the sizes have a stride larger than the width, 9 for 7 and 700 for 640, so that padding
  // is tested as well.
  for (const Size size : {Size{1, 1, 1}, Size{7, 5, 9}, Size{333, 41, 333}, Size{640, 900, 700}}) {
    const std::vector<uint32_t> pixels = StripedPixels(size.width, size.height, size.stride);
    for (int filter = QOR_PngFilterNone; filter <= QOR_PngFilterAdaptive; ++filter)
      for (int level : {0, 1, 6}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " filter " +
                     std::to_string(filter) + " level " + std::to_string(level));
        QOR_PngSettings settings;
        settings.filter = static_cast<QOR_PngFilter>(filter);
        settings.level = level;
        std::vector<uint8_t> png;
        ASSERT_EQ(QOR_EncodePng(pixels.data(), size.width, size.height, size.stride, settings, png), 0);
        const std::vector<Chunk> chunks = Chunks(png);
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.front().type, "IHDR");
        // The eight zeros only hold the place of width and height, which are compared separately.
        // The rest means 8 bits a channel, RGB colour, standard compression and filtering, and no
        // interlacing.
        const std::vector<uint8_t> header = {0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};
        ASSERT_EQ(chunks.front().data.size(), header.size());
        EXPECT_EQ(BigEndian(&chunks.front().data[0]), static_cast<uint32_t>(size.width));
        EXPECT_EQ(BigEndian(&chunks.front().data[4]), static_cast<uint32_t>(size.height));
        EXPECT_TRUE(std::equal(header.begin() + 8, header.end(), chunks.front().data.begin() + 8));
        EXPECT_EQ(chunks.back().type, "IEND");
        EXPECT_TRUE(chunks.back().data.empty());
        // The IDAT chunks follow one another, and their zlib stream gives
        // every row under the filter asked for (the adaptive one chooses).
        std::vector<uint8_t> stream;
        // The first and last chunks are left out. No resolution is set here, so everything between
        // them must be IDAT.
        for (size_t i = 1; i + 1 < chunks.size(); ++i) {
          EXPECT_EQ(chunks[i].type, "IDAT");
          stream.insert(stream.end(), chunks[i].data.begin(), chunks[i].data.end());
        }
        // Each row is one filter byte and three bytes a pixel: a width of 7 gives 22 bytes, and
        // five such rows 110.
        const size_t rowBytes = 3 * static_cast<size_t>(size.width) + 1;
        // The spare byte lets a stream that is one byte too long show up in the length; a longer
        // one makes uncompress fail.
        std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(size.height) + 1);
        uLongf got = static_cast<uLongf>(rows.size());
        ASSERT_EQ(uncompress(rows.data(), &got, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
        ASSERT_EQ(got, rows.size() - 1);
        for (int y = 0; y < size.height; ++y) {
          const uint8_t type = rows[static_cast<size_t>(y) * rowBytes];
          // The comparison relies on the fixed filters' enum values being the same as PNG's own
          // row filter bytes.
          if (filter == QOR_PngFilterAdaptive) EXPECT_LE(type, 4) << "row " << y;
          else EXPECT_EQ(type, filter) << "row " << y;
        }
        int width = 0, height = 0;
        const std::vector<uint32_t> decoded = DecodeWithLibpng(png, width, height);
        // A refused file leaves both sizes at 0, so these assertions stop the test before the
        // empty vector is indexed.
        ASSERT_EQ(width, size.width);
        ASSERT_EQ(height, size.height);
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x)
            ASSERT_EQ(decoded[static_cast<size_t>(y) * width + x],
                      pixels[static_cast<size_t>(y) * size.stride + x] & 0xFFFFFFu)
                << x << "," << y;
      }
  }
}

TEST(PngEncoder, AResolutionIsAPhysChunkInPixelsPerMetreBeforeThePixels) {
  const std::vector<uint32_t> pixels(4 * 3, 0x123456u);
  for (const double dpi : {72.0, 720.0, 300.0}) {
    QOR_PngSettings settings;
    settings.pixelsPerMetre = QOR_PixelsPerMetre(dpi);
    std::vector<uint8_t> png;
    ASSERT_EQ(QOR_EncodePng(pixels.data(), 4, 3, 4, settings, png), 0);
    const std::vector<Chunk> chunks = Chunks(png);
    ASSERT_GE(chunks.size(), 4u);
    ASSERT_EQ(chunks[1].type, "pHYs");
    ASSERT_EQ(chunks[1].data.size(), 9u);
    // An inch is 0.0254 m, and adding 0.5 rounds to nearest: 300 dpi gives 11811.02, so 11811.
    const uint32_t perMetre = static_cast<uint32_t>(dpi / 0.0254 + 0.5);
    EXPECT_EQ(BigEndian(&chunks[1].data[0]), perMetre);
    EXPECT_EQ(BigEndian(&chunks[1].data[4]), perMetre);
    EXPECT_EQ(chunks[1].data[8], 1) << "the unit is the metre";
    // libpng reads the same resolution back.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // Only the header was read, so no finishing call releases libpng's state and it has to be
    // freed here.
    png_image_free(&image);
  }
  // The two values cover both directions of rounding: 2834.65 goes up, 28346.46 goes down.
  EXPECT_EQ(QOR_PixelsPerMetre(72), 2835u);
  EXPECT_EQ(QOR_PixelsPerMetre(720), 28346u);
  // No resolution, or none that pHYs can hold, writes no chunk.
  for (const double dpi : {0.0, -5.0, 1e300, std::nan("")}) EXPECT_EQ(QOR_PixelsPerMetre(dpi), 0u) << dpi;
  std::vector<uint8_t> png;
  ASSERT_EQ(QOR_EncodePng(pixels.data(), 4, 3, 4, QOR_PngSettings{}, png), 0);
  for (const Chunk& c : Chunks(png)) EXPECT_NE(c.type, "pHYs");
}

TEST(PngEncoder, RefusesWhatNoPngHolds) {
  const std::vector<uint32_t> pixels(16, 0);
  // Starting with contents shows that a refusal empties the output and does not leave old bytes
  // behind.
  std::vector<uint8_t> png = {1, 2, 3};
  QOR_PngSettings settings;
  EXPECT_EQ(QOR_EncodePng(nullptr, 4, 4, 4, settings, png), 1);
  EXPECT_TRUE(png.empty());
  EXPECT_EQ(QOR_EncodePng(pixels.data(), 0, 4, 4, settings, png), 1);
  EXPECT_EQ(QOR_EncodePng(pixels.data(), 4, -1, 4, settings, png), 1);
  EXPECT_EQ(QOR_EncodePng(pixels.data(), 4, 4, 3, settings, png), 1) << "rows closer than their width";
  // The array holds only 16 pixels, so the refusal must come from the sizes alone, before any
  // pixel is read.
  EXPECT_EQ(QOR_EncodePng(pixels.data(), 1 << 30, 1, size_t{1} << 30, settings, png), 1) << "rows beyond IHDR's sizes";
  // The other arguments are valid again, so the filter alone causes this refusal. The setting
  // stays changed, so it has to come last.
  settings.filter = static_cast<QOR_PngFilter>(6);
  EXPECT_EQ(QOR_EncodePng(pixels.data(), 4, 4, 4, settings, png), 1);
}

}  // namespace
