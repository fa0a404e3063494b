// Image file load and save through the real GDI+ under Wine, into and out of
// real image slots.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/tests/framework_fixture.h"
#include "image/image_block.h"
#include "image/image_files_win.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "image/tests/picture_fixture.h"
#include "image/tests/png_resolution.h"
#include "qorlib.h"

using namespace picture_fixture;

namespace {

// Files are handled on the test's own thread, while the slots are touched inside Worker. A failed
// ASSERT in a Worker body leaves that body alone, so the statements after the Worker call still
// run.
class ImageFiles : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    folder = MakeTestFolder(L"files");
    StartFramework();
  }
  // The base teardown runs first, so the folder still exists while it works; RemoveTree then takes
  // away whatever files the test left.
  void TearDown() override {
    FrameworkTest::TearDown();
    RemoveTree(folder);
  }
  // Runs `work` on the worker, which owns the slots.
  void Worker(std::function<void()> work) { ASSERT_TRUE(RunAsUserMain(std::move(work))); }
  // No separator is added: `folder` has to end in a backslash, or the name would land beside the
  // folder instead of in it.
  std::wstring Path(const wchar_t* name) const { return folder + name; }
  // The conversion covers the folder alone and the name is appended as raw bytes. MAX_PATH
  // therefore limits the folder but not the result, which lets a test build an overlong name from
  // AnsiPath("").
  std::string AnsiPath(const char* name) const {
    char ansi[MAX_PATH];
    WideToAnsi(folder.c_str(), ansi, MAX_PATH);
    return std::string(ansi) + name;
  }
  std::wstring folder;
};

// Depths other than 8 give a 32-bit image. The return value is the creation result, 0 for success;
// the new slot becomes the current image, which the loads and saves that follow act on.
int NewImage(int slot, int bits, int width, int height) {
  return bits == 8 ? QOR_CreateImage8(slot, "test", 0, 0, width, height, 100)
                   : QOR_CreateImage(slot, "test", 0, 0, width, height, 100);
}

// A 32-bit slot takes the value whole, top byte included. An 8-bit slot takes the low byte as a
// palette index, row padding included: 0x336699 fills it with 0x99.
void Fill(int slot, uint32_t value) {
  const ImageSlot& s = ImageSlots[slot];
  if (s.bits == 32)
    for (int i = 0; i < s.width * s.height; ++i) ImageBits[slot][i] = value;
  else
    std::memset(ImageBits8[slot], static_cast<int>(value & 255), static_cast<size_t>(QOR_ImageStride8(s.width)) * s.height);
}

// Red is 7x, green 5y and blue x + y, each modulo 256, with the top byte 0. The different factors
// for x and y make swapped axes or a shifted picture show up: Pattern(0, 30) is 0x00961E, while
// Pattern(30, 0) is 0xD2001E.
uint32_t Pattern(int x, int y) { return static_cast<uint32_t>((x * 7 & 255) << 16 | (y * 5 & 255) << 8 | ((x + y) & 255)); }

// Returns a copy, so it has to be taken again after each load. Rows of a 32-bit image follow each
// other without padding, so pixel (x, y) is at y * width + x.
std::vector<uint32_t> Pixels32(int slot) {
  const ImageSlot& s = ImageSlots[slot];
  return std::vector<uint32_t>(ImageBits[slot], ImageBits[slot] + s.width * s.height);
}

// The last byte is widened before its shift because 0x80 or more shifted left by 24 does not fit a
// signed int. The caller must have checked that at + 3 is inside the vector.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST_F(ImageFiles, ALargerPictureIsClippedAndASmallerOneLeavesTheRest) {
  ASSERT_TRUE(WritePicture(Path(L"big.png"), 1000, 800, Pattern));
  // Swapping the axes and flipping the top bit of each channel makes this picture differ from the
  // big one, so pixels left over from the earlier load cannot pass for it.
  ASSERT_TRUE(WritePicture(Path(L"small.bmp"), 100, 100, [](int x, int y) { return Pattern(y, x) ^ 0x808080u; },
                           L"image/bmp"));
  Worker([&] {
    ASSERT_EQ(NewImage(0, 32, 640, 480), 0);
    // The top byte 0xAB must be gone after the load: the comparison is on whole 32-bit values and
    // Pattern leaves that byte 0.
    Fill(0, 0xAB123456u);
    EXPECT_EQ(QOR_LoadImage(AnsiPath("big.png").c_str(), 0, 0), 0);
    std::vector<uint32_t> px = Pixels32(0);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) wrong += px[y * 640 + x] != Pattern(x, y);
    EXPECT_EQ(wrong, 0) << "the top-left 640 x 480 of the picture, top bytes 0";

    Fill(0, 0x00123456u);
    EXPECT_EQ(QOR_LoadImageW(Path(L"small.bmp").c_str(), 0, 0), 0);
    px = Pixels32(0);
    wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        wrong += px[y * 640 + x] != (x < 100 && y < 100 ? Pattern(y, x) ^ 0x808080u : 0x00123456u);
    EXPECT_EQ(wrong, 0);

    Fill(0, 0x00123456u);  // at an offset, clipped on two sides
    // At (-30, 420) image pixel (x, y) shows picture pixel (x + 30, y - 420). Image (0, 420) is
    // therefore picture (30, 0), written Pattern(0, 30) because the axes are swapped, and image
    // (69, 479) is picture (99, 59). Column 70 and row 419 are the first ones outside it.
    EXPECT_EQ(QOR_LoadImageW(Path(L"small.bmp").c_str(), -30, 420), 0);
    px = Pixels32(0);
    EXPECT_EQ(px[420 * 640 + 0], Pattern(0, 30) ^ 0x808080u);
    EXPECT_EQ(px[479 * 640 + 69], Pattern(59, 99) ^ 0x808080u);
    EXPECT_EQ(px[479 * 640 + 70], 0x00123456u);
    EXPECT_EQ(px[419 * 640 + 0], 0x00123456u);
  });
}

TEST_F(ImageFiles, SixteenColourFileReplacesTheFirstSixteenPaletteEntries) {
  const uint32_t filePalette[16] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
                                    0xFF00FF, 0x808080, 0x400000, 0x004000, 0x000040, 0x123456,
                                    0x654321, 0xA0B0C0, 0x0C0B0A, 0xFFFFFF};
  ASSERT_TRUE(WriteBytes(Path(L"sixteen.bmp"), SixteenColourBmp(33, 20, filePalette)));
  Worker([&] {
    // The image is larger than the 33 x 20 picture on both axes, so the columns to the right and
    // the rows below must keep the index 200.
    ASSERT_EQ(NewImage(3, 8, 40, 30), 0);
    uint32_t mine[256];
    for (int i = 0; i < 256; ++i) mine[i] = 0x80005Au | static_cast<uint32_t>(i) << 8;  // none is a colour of the file
    ASSERT_EQ(SetCurrentPalette(mine, 256), 0);
    Fill(3, 200);
    EXPECT_EQ(QOR_LoadImageW(Path(L"sixteen.bmp").c_str(), 0, 0), 0);
    uint32_t table[256];
    ASSERT_EQ(GetCurrentPalette(table), 0);
    // Entries 0 to 15 come from the file and 16 to 255 stay as they were. Pixels outside the
    // picture that use the higher entries thus keep their colours.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(table[i], filePalette[i]) << i;
    for (int i = 16; i < 256; ++i) EXPECT_EQ(table[i], mine[i]) << i;
    // Rows are addressed by stride, since an 8-bit row may be longer than the image is wide. The
    // picture's index at (x, y) is (x + 3 * y) % 16, so (5, 4) must hold 17 % 16 = 1.
    const int stride = QOR_ImageStride8(40);
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        wrong += ImageBits8[3][y * stride + x] != (x < 33 && y < 20 ? (x + 3 * y) % 16 : 200);
    EXPECT_EQ(wrong, 0) << "the picture's colours land on their own entries";
  });
}

TEST_F(ImageFiles, EightBitImageSavesItsRowsAndPalette) {
  uint32_t palette[256];
  // Multiplying by the odd number 37 modulo 256 gives each index its own red value, so the 256
  // colours are distinct and a wrong index cannot hide behind an equal colour.
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint32_t>((i * 37) & 255) << 16 | (255 - i) << 8 | (i * 11 & 255);
  Worker([&] {
    ASSERT_EQ(NewImage(0, 8, 101, 7), 0);
    ASSERT_EQ(SetCurrentPalette(palette, 256), 0);
    // The indices wrap at 256, and the checks below repeat the same cast: (100, 6) holds 600
    // modulo 256, which is 88. The width 101 is not a multiple of 4, so padded rows are tested
    // too.
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 101; ++x) ImageBits8[0][y * QOR_ImageStride8(101) + x] = static_cast<uint8_t>(x * 3 + y * 50);
    // This name has no extension and the file is read back as gray8.bmp, so the save must append
    // one. The two names below already carry theirs and must keep them unchanged.
    EXPECT_EQ(QOR_SaveImageW(QOR_FormatBmp, Path(L"gray8").c_str(), 101, 7), 0);
    EXPECT_EQ(QOR_SaveImage(QOR_FormatPng, AnsiPath("gray8.png").c_str(), 101, 7), 0);
    EXPECT_EQ(QOR_SaveImage(QOR_FormatGif, AnsiPath("gray8.gif").c_str(), 101, 7), 0);
  });
  const std::vector<uint8_t> bmp = ReadBytes(Path(L"gray8.bmp"));
  // A BMP has a 14-byte file header and a 40-byte info header, then 256 palette entries of 4
  // bytes. The size check comes before the fixed offsets used below.
  ASSERT_GT(bmp.size(), 54u + 1024u);
  EXPECT_EQ(bmp[28], 8) << "8 bits per pixel";
  EXPECT_EQ(static_cast<int32_t>(Le32(bmp, 18)), 101);
  // BMP allows a negative height for rows stored top-down, so both signs are accepted here and
  // fileRow follows the sign.
  const int32_t height = static_cast<int32_t>(Le32(bmp, 22));
  ASSERT_EQ(height < 0 ? -height : height, 7);
  // A colour count of 0 in the header stands for the full 256 of an 8-bit BMP.
  const uint32_t colours = Le32(bmp, 46) ? Le32(bmp, 46) : 256;
  ASSERT_EQ(colours, 256u);
  // Entries are stored blue, green, red and one reserved byte, so a little-endian read gives
  // 0x00RRGGBB as in the image's palette; the mask drops the reserved byte.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(Le32(bmp, 54 + 4 * static_cast<size_t>(i)) & 0xFFFFFFu, palette[i]) << i;
  const size_t offset = Le32(bmp, 10);
  const int stride = QOR_ImageStride8(101);
  int wrong = 0;
  for (int y = 0; y < 7; ++y) {
    // In a bottom-up file the last image row comes first: image row 0 is file row 6 and image row
    // 6 is file row 0.
    const int fileRow = height < 0 ? y : 6 - y;
    for (int x = 0; x < 101; ++x)
      wrong += bmp[offset + static_cast<size_t>(fileRow * stride + x)] != static_cast<uint8_t>(x * 3 + y * 50);
  }
  EXPECT_EQ(wrong, 0) << "rows of the file equal the image's rows";
  // The PNG keeps the palette too: it is an indexed file whose colours are the image's.
  const std::vector<uint8_t> png = ReadBytes(Path(L"gray8.png"));
  // The PNG signature and the complete IHDR chunk take 33 bytes. The colour type is at 25: 8 for
  // the signature, 8 for chunk length and type, 8 for the two sizes and 1 for the bit depth.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png[25], 3) << "colour type 3: indexed";
  for (const wchar_t* name : {L"gray8.png", L"gray8.gif"}) {
    int w = 0, h = 0;
    std::vector<uint32_t> back;
    ASSERT_TRUE(ReadPicture(Path(name), w, h, back)) << name;
    ASSERT_EQ(w, 101);
    wrong = 0;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 101; ++x) wrong += back[y * 101 + x] != palette[static_cast<uint8_t>(x * 3 + y * 50)];
    EXPECT_EQ(wrong, 0) << name;
  }
}

// The top bytes are set to 0xAB beforehand and must not reach the file. At 24 bits a row of 13
// pixels takes 39 bytes, padded to 40, so a writer that forgets the padding would skew the rows.
TEST_F(ImageFiles, ThirtyTwoBitImageSavesAsATwentyFourBitBmp) {
  Worker([&] {
    ASSERT_EQ(NewImage(0, 32, 13, 5), 0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) ImageBits[0][y * 13 + x] = 0xAB000000u | Pattern(x, y);
    EXPECT_EQ(QOR_SaveImage(QOR_FormatBmp, AnsiPath("deep").c_str(), 13, 5), 0);
  });
  const std::vector<uint8_t> bmp = ReadBytes(Path(L"deep.bmp"));
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp[28], 24);
  int w = 0, h = 0;
  std::vector<uint32_t> back;
  ASSERT_TRUE(ReadPicture(Path(L"deep.bmp"), w, h, back));
  ASSERT_EQ(w, 13);
  ASSERT_EQ(h, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_EQ(back[y * 13 + x], Pattern(x, y)) << x << "," << y;
}

TEST_F(ImageFiles, RefusedSavesWriteNothing) {
  Worker([&] {
    // With no image made yet, a save answers 3 and a load answers 2. A save uses 2 for a width or
    // height of 0, so the two calls' codes must not be mixed up.
    EXPECT_EQ(QOR_SaveImage(QOR_FormatPng, AnsiPath("none.png").c_str(), 10, 10), 3) << "no current image";
    EXPECT_EQ(QOR_LoadImage(AnsiPath("none.png").c_str(), 0, 0), 2) << "no current image";
    ASSERT_EQ(NewImage(0, 32, 10, 10), 0);
    EXPECT_EQ(QOR_SaveImage(QOR_FormatPng, AnsiPath("zero.png").c_str(), 0, 10), 2);
    EXPECT_EQ(QOR_SaveImage(QOR_FormatPng, AnsiPath("zero.png").c_str(), 10, 0), 2);
    EXPECT_EQ(QOR_SaveImage(5, AnsiPath("five").c_str(), 10, 10), 1) << "no such format";
    EXPECT_EQ(QOR_SaveImage(QOR_FormatPng, "", 10, 10), 1);
  });
  // An empty folder shows that a refusal comes before a target file is made, and that no temporary
  // file stays either.
  EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(ImageFiles, APngCarriesTheResolutionItIsSavedAt) {
  // A print dialogue sizes a picture by its resolution: 720 dpi reads back
  // from the file's pHYs chunk, for 32-bit and 8-bit images; none is
  // claimed unless asked for.
  for (int bits : {32, 8})
    Worker([&] {
      ASSERT_EQ(NewImage(0, bits, 30, 20), 0);
      Fill(0, 0x336699);
      ASSERT_EQ(QOR_SaveImageAtW(QOR_FormatPng, Path(L"print.png").c_str(), 30, 20, 720), 0) << bits;
      // PngDpi returns one axis and stores the other through the pointer, so a file with unequal
      // resolutions would be noticed.
      double y = 0;
      // pHYs counts whole pixels per metre, so 720 dpi cannot be stored exactly: 28346.46 becomes
      // 28346, which reads back as about 719.99. The tolerance covers that rounding.
      EXPECT_NEAR(PngDpi(AnsiPath("print.png"), &y), 720, 0.05) << bits;
      EXPECT_NEAR(y, 720, 0.05) << bits;
      ASSERT_EQ(QOR_SaveImageW(QOR_FormatPng, Path(L"plain.png").c_str(), 30, 20), 0) << bits;
      EXPECT_NE(std::lround(PngDpi(AnsiPath("plain.png"))), 720) << bits;
      // The next pass creates slot 0 again with the other depth, and creation in a used slot is
      // refused.
      QOR_DestroyImage(0);
    });
}

TEST_F(ImageFiles, RoundTripThroughEveryFormat) {
  // Blocks of halftone-palette colours, so that GIF can hold them exactly;
  // JPEG gets a smooth picture and a tolerance.
  auto blocks = [](int x, int y) {
    // Each channel is a multiple of 0x33 from 0x00 to 0xFF, constant over 8 x 8 pixels. The block
    // index wraps at 6: at (56, 0) it is 7 % 6 = 1 for red and for blue, giving 0x330033.
    return static_cast<uint32_t>(((x / 8) % 6) * 0x33 << 16 | ((y / 8) % 6) * 0x33 << 8 | ((x / 8 + y / 8) % 6) * 0x33);
  };
  // The channels peak at 209, 198 and 170 in the corner (63, 47), so none wraps past 255 and the
  // picture has no hard edge that would raise the JPEG error.
  auto smooth = [](int x, int y) { return static_cast<uint32_t>((x * 3 + 20) << 16 | (y * 4 + 10) << 8 | (x + y + 60)); };
  for (int format = 0; format < QOR_ImageFormatCount; ++format) {
    const char* name = FindImageFormat(format)->name;
    auto colour = [&](int x, int y) { return format == QOR_FormatJpeg ? smooth(x, y) : blocks(x, y); };
    Worker([&] {
      ASSERT_EQ(NewImage(0, 32, 64, 48), 0);
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ImageBits[0][y * 64 + x] = colour(x, y);
      EXPECT_EQ(QOR_SaveImageW(format, Path(L"trip").c_str(), 64, 48), 0) << name;
      // The new image becomes current, so the load goes into slot 1 rather than onto the pixels
      // that were saved from slot 0.
      ASSERT_EQ(NewImage(1, 32, 64, 48), 0);
      // The format's extension begins with its dot, so it can be joined to the bare name given to
      // the save.
      const std::wstring saved = Path(L"trip") + FindImageFormat(format)->extension;
      EXPECT_EQ(QOR_LoadImageW(saved.c_str(), 0, 0), 0) << name;
      int wrong = 0, worst = 0;
      for (int i = 0; i < 64 * 48; ++i) {
        const uint32_t a = ImageBits[1][i], b = colour(i % 64, i / 64);
        // The shifts 0, 8 and 16 measure the three colour channels for the JPEG tolerance. The top
        // byte counts through a != b, which the lossless formats must satisfy exactly.
        for (int shift = 0; shift < 24; shift += 8) {
          const int d = std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255));
          worst = d > worst ? d : worst;
        }
        wrong += a != b;
      }
      if (format == QOR_FormatJpeg)
        EXPECT_LE(worst, 8) << "quality 100";
      else
        EXPECT_EQ(wrong, 0) << name;
      QOR_DestroyImage(0);
      QOR_DestroyImage(1);
    });
  }
}

// A picture large enough that the PNG's zlib stream is deflated in strips on
// several threads and joined: GDI+ reads it back exactly, and so it does the
// region beyond the image's edge, which the file holds as black; the
// file is the same whatever the number of threads.
TEST_F(ImageFiles, LargeThirtyTwoBitImagesSaveAsPngsThatReadBackExactly) {
  constexpr int width = 1201, height = 701;
  auto colour = [](int x, int y) {
    // The unsigned product wraps by design and scatters neighbouring pixels over the 32-bit range.
    // Shifting it right by 8 leaves a 24-bit colour with a zero top byte.
    uint32_t noise = static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u;
    if (x % 64 > 48) return noise >> 8;  // patches of noise between the stripes
    return static_cast<uint32_t>(((3 * x - y) % 17 < 8 ? 0xC8 : 0x1E) << 16 | (x & 255) << 8 | (y * 7 & 255));
  };
  // The order matters: large.png is overwritten in each pass, and the version saved with 9 extra
  // rows and columns has to be the last, since the single-thread file is compared with it.
  for (const int extra : {0, 9}) {
    Worker([&] {
      ASSERT_EQ(NewImage(0, 32, width, height), 0);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ImageBits[0][y * width + x] = 0xFF000000u | colour(x, y);
      EXPECT_EQ(QOR_SaveImageW(QOR_FormatPng, Path(L"large.png").c_str(), width + extra, height + extra), 0);
      QOR_DestroyImage(0);
    });
    int w = 0, h = 0;
    std::vector<uint32_t> back;
    // Reading the file back happens outside the worker, after slot 0 has been destroyed, so the
    // file alone supplies the pixels.
    ASSERT_TRUE(ReadPicture(Path(L"large.png"), w, h, back));
    ASSERT_EQ(w, width + extra);
    ASSERT_EQ(h, height + extra);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        wrong += back[static_cast<size_t>(y) * w + x] != (x < width && y < height ? colour(x, y) & 0xFFFFFFu : 0u);
    EXPECT_EQ(wrong, 0) << "extra " << extra;
  }
  // The same bytes on one thread as on several.
  const std::vector<uint8_t> several = ReadBytes(Path(L"large.png"));
  Worker([&] {
    ASSERT_EQ(NewImage(0, 32, width, height), 0);
    // The top bytes are 0 here but were 0xFF in the earlier saves, so equal files also show that
    // the top byte does not influence the PNG.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) ImageBits[0][y * width + x] = colour(x, y);
    // The setting outlasts the save, so 0 is passed afterwards to keep the limit of one thread
    // from carrying over.
    QOR_SetPngThreads(1);
    EXPECT_EQ(QOR_SaveImageW(QOR_FormatPng, Path(L"one.png").c_str(), width + 9, height + 9), 0);
    QOR_SetPngThreads(0);
    QOR_DestroyImage(0);
  });
  EXPECT_EQ(ReadBytes(Path(L"one.png")), several);
}

}  // namespace

namespace {

// The bitwise CRC that PNG chunks use: the register starts as all ones, takes the low bit first
// and is inverted at the end.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

// Writes the high byte first, as PNG stores its numbers: 100000 is 0x000186A0 and becomes 00 01 86
// A0. The four bytes must already exist in the vector.
void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// One file to load, named relative to the test's folder.
struct BadInput {
  std::wstring name;
  int expected;  // the load's result; -1: either, as long as a refusal changes nothing
};

TEST_F(ImageFiles, BadInputsAreRefusedAndChangeNothing) {
  Worker([&] {
    ASSERT_EQ(NewImage(0, 32, 48, 40), 0);
    for (int i = 0; i < 48 * 40; ++i) ImageBits[0][i] = Pattern(i % 48, i / 48);
    for (int f = 0; f < QOR_ImageFormatCount; ++f) ASSERT_EQ(QOR_SaveImageW(f, Path(L"good").c_str(), 48, 40), 0);
    // Creating slot 1 makes it current, so the second round of saves writes the 8-bit image. The
    // 32-bit round has to come before this line.
    ASSERT_EQ(NewImage(1, 8, 48, 40), 0);
    for (int f = 0; f < QOR_ImageFormatCount; ++f) ASSERT_EQ(QOR_SaveImageW(f, Path(L"good8").c_str(), 48, 40), 0);
  });
  std::vector<BadInput> cases;
  for (const wchar_t* base : {L"good", L"good8"})
    for (const wchar_t* ext : {L".bmp", L".jpg", L".gif", L".png", L".tif"}) {
      const std::vector<uint8_t> whole = ReadBytes(Path((std::wstring(base) + ext).c_str()));
      // Guards the fixed positions below: the cut takes the first 24 bytes and the garbling writes
      // up to byte 39.
      ASSERT_GT(whole.size(), 64u);
      std::vector<uint8_t> half(whole.begin(), whole.begin() + whole.size() / 2);
      const std::wstring truncated = std::wstring(L"half_") + base + ext;
      ASSERT_TRUE(WriteBytes(Path(truncated.c_str()), half));
      cases.push_back({truncated, -1});  // some decoders draw the part that is there
      std::vector<uint8_t> header(whole.begin(), whole.begin() + 24);  // the header alone
      const std::wstring cut = std::wstring(L"head_") + base + ext;
      ASSERT_TRUE(WriteBytes(Path(cut.c_str()), header));
      cases.push_back({cut, 1});
      std::vector<uint8_t> garbled = whole;
      // The first four bytes stay, so the file still begins like its format and the damage sits in
      // the fields behind the signature. Byte 4 becomes 0xA5 ^ 4 = 0xA1.
      for (size_t i = 4; i < 40; ++i) garbled[i] = static_cast<uint8_t>(0xA5 ^ i);
      const std::wstring corrupt = std::wstring(L"bad_") + base + ext;
      ASSERT_TRUE(WriteBytes(Path(corrupt.c_str()), garbled));
      cases.push_back({corrupt, 1});
    }
  ASSERT_TRUE(WriteBytes(Path(L"empty.png"), {}));
  cases.push_back({L"empty.png", 1});
  const char text[] = "this is not a picture\r\n";
  // The -1 leaves out the string's terminating zero.
  ASSERT_TRUE(WriteBytes(Path(L"notes.png"), std::vector<uint8_t>(text, text + sizeof text - 1)));
  cases.push_back({L"notes.png", 1});
  ASSERT_TRUE(CreateDirectoryW(Path(L"folder.png").c_str(), nullptr));
  cases.push_back({L"folder.png", 1});
  cases.push_back({L"missing.png", 1});
  // Headers that declare 100000 x 100000 pixels over a few bytes of data.
  std::vector<uint8_t> bmp = ReadBytes(Path(L"good.bmp"));
  // Of the 5760 bytes of pixels that a 48 x 40 image at 24 bits needs, 146 remain behind the 54
  // header bytes.
  bmp.resize(200);
  for (size_t at : {18u, 22u}) {
    // 100000 in little-endian order, written over the width at 18 and the height at 22.
    bmp[at] = 0xA0; bmp[at + 1] = 0x86; bmp[at + 2] = 0x01; bmp[at + 3] = 0;
  }
  ASSERT_TRUE(WriteBytes(Path(L"huge.bmp"), bmp));
  cases.push_back({L"huge.bmp", 1});
  std::vector<uint8_t> png = ReadBytes(Path(L"good.png"));
  PutBe32(png, 16, 100000);
  PutBe32(png, 20, 100000);
  // The IHDR checksum covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and is
  // stored at 29. Without the new value the file could be refused for its checksum, and the huge
  // size would go untested.
  PutBe32(png, 29, Crc32(png.data() + 12, 17));
  ASSERT_TRUE(WriteBytes(Path(L"huge.png"), png));
  cases.push_back({L"huge.png", 1});

  Worker([&] {
    for (const BadInput& c : cases)
      for (int slot : {0, 1}) {
        QOR_SelectImage(slot);
        const ImageSlot& s = ImageSlots[slot];
        const size_t bytes = static_cast<size_t>(QOR_ImageBufferBytes(s.bits, s.width, s.height));
        // Taken anew for each case, because a truncated file may load in part and change the
        // pixels legitimately. ImageBits8 serves as a byte view of the 32-bit slot as well.
        const std::vector<uint8_t> before(ImageBits8[slot], ImageBits8[slot] + bytes);
        const DWORD t0 = GetTickCount();
        const int result = QOR_LoadImageW(Path(c.name.c_str()).c_str(), 0, 0);
        // Unsigned subtraction gives the right duration even when the tick counter wraps during
        // the load.
        EXPECT_LT(GetTickCount() - t0, 5000u) << "slow refusal";
        if (c.expected >= 0) {
          EXPECT_EQ(result, c.expected) << c.name.c_str() << " into slot " << slot;
        }
        EXPECT_TRUE(result == 0 || result == 1);
        if (result != 0) {
          EXPECT_TRUE(std::equal(before.begin(), before.end(), ImageBits8[slot]))
              << c.name.c_str() << ": a refused load changed the image";
        }
        int w = 0, h = 0;
        // A file that cannot be loaded must not yield a size either; the truncated files are left
        // out because their headers may be intact.
        if (c.expected == 1) {
          EXPECT_EQ(QOR_ReadPictureSizeW(Path(c.name.c_str()).c_str(), &w, &h), 1) << c.name.c_str();
        }
      }
  });
}

TEST_F(ImageFiles, FailedSavesKeepTheFileThatWasThere) {
  ASSERT_TRUE(WritePicture(Path(L"lenti_test.png"), 20, 10, [](int, int) { return 0x00FF00u; }));
  const std::vector<uint8_t> original = ReadBytes(Path(L"lenti_test.png"));
  HANDLE holder = StartBesideTests(L"hold_open_win.exe", L"\"" + Path(L"lenti_test.png") + L"\" 20000");
  ASSERT_TRUE(holder);
  // The helper signals through the .held file that it has the picture open. Saving before that
  // could succeed and spoil the test.
  ASSERT_TRUE(WaitFor([&] { return Exists(Path(L"lenti_test.png.held")); }));
  Worker([&] {
    ASSERT_EQ(NewImage(0, 32, 30, 30), 0);
    Fill(0, 0x0000FFu);
    EXPECT_EQ(QOR_SaveImage(QOR_FormatPng, AnsiPath("lenti_test.png").c_str(), 30, 30), 1)
        << "the file is held open by another process";
    // A missing folder is an error and is not created; the folder listing below would show it.
    EXPECT_EQ(QOR_SaveImageW(QOR_FormatPng, (folder + L"no such folder\\x.png").c_str(), 30, 30), 1);
  });
  TerminateProcess(holder, 0);
  // TerminateProcess returns before the process has ended. Waiting on the handle makes sure its
  // hold on the file is gone before the file is read and replaced.
  WaitForSingleObject(holder, 5000);
  CloseHandle(holder);
  EXPECT_EQ(ReadBytes(Path(L"lenti_test.png")), original);
  std::vector<std::wstring> left = FolderEntries(folder);
  // The listing is sorted so that the comparison does not depend on the order in which the folder
  // yields its names.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::wstring>{L"lenti_test.png", L"lenti_test.png.held"}))
      << "no temporary file is left behind";
  // Once the file is free, the save replaces it.
  Worker([&] { EXPECT_EQ(QOR_SaveImage(QOR_FormatPng, AnsiPath("lenti_test.png").c_str(), 30, 30), 0); });
  int w = 0, h = 0;
  std::vector<uint32_t> back;
  ASSERT_TRUE(ReadPicture(Path(L"lenti_test.png"), w, h, back));
  EXPECT_EQ(w, 30);
  EXPECT_EQ(back[0], 0x0000FFu);
}

TEST_F(ImageFiles, SavingIntoAReadOnlyFolderFailsCleanly) {
  const std::wstring locked = folder + L"locked\\";
  ASSERT_TRUE(CreateDirectoryW(locked.c_str(), nullptr));
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  // Whether the read-only attribute keeps new files out depends on the system and the account, so
  // a trial file decides if the test means anything here.
  HANDLE probe = CreateFileW((locked + L"probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    DeleteFileW((locked + L"probe").c_str());
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "this account can write into read-only folders (it runs as root)";
  }
  Worker([&] {
    ASSERT_EQ(NewImage(0, 32, 8, 8), 0);
    EXPECT_EQ(QOR_SaveImageW(QOR_FormatBmp, (locked + L"x.bmp").c_str(), 8, 8), 1);
  });
  EXPECT_TRUE(FolderEntries(locked).empty());
  // The attribute is cleared again so that the teardown can remove the folder.
  SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ImageFiles, NamesOutsideAsciiAndOverlongNames) {
  // A name inside code page 1252 and one outside every ANSI code page.
  const std::wstring inside = L"caf\u00e9.png";
  const std::wstring outside = L"\u5199\u771f \u0142.png";  // 写真 ł
  // The decoy is red, unlike both the saved colour 0x123456 and the cleared 0, so loading it by
  // mistake would show in the first pixel.
  ASSERT_TRUE(WritePicture(Path(L"l.png"), 8, 8, [](int, int) { return 0xFF0000u; }));  // a decoy
  char ansiOutside[MAX_PATH];
  WideToAnsi(Path(outside.c_str()).c_str(), ansiOutside, MAX_PATH);
  Worker([&] {
    ASSERT_EQ(NewImage(0, 32, 8, 8), 0);
    Fill(0, 0x123456u);
    EXPECT_EQ(QOR_SaveImageW(QOR_FormatPng, Path(inside.c_str()).c_str(), 8, 8), 0);
    EXPECT_EQ(QOR_SaveImageW(QOR_FormatPng, Path(outside.c_str()).c_str(), 8, 8), 0);
    // Cleared between save and load, so that finding 0x123456 afterwards proves that the pixels
    // came from the file.
    Fill(0, 0);
    EXPECT_EQ(QOR_LoadImageW(Path(outside.c_str()).c_str(), 0, 0), 0);
    EXPECT_EQ(ImageBits[0][0], 0x123456u);
    // The ANSI form of a name outside the code page cannot name the file, and
    // never names another one (best-fit would make ł an l).
    Fill(0, 0);
    EXPECT_EQ(QOR_LoadImage(ansiOutside, 0, 0), 1);
    EXPECT_EQ(ImageBits[0][0], 0u);
    // The 304 characters of the name exceed MAX_PATH, which is 260, before the folder is even
    // counted.
    const std::string overlong = AnsiPath("") + std::string(300, 'a') + ".png";
    EXPECT_EQ(QOR_LoadImage(overlong.c_str(), 0, 0), 1);
    EXPECT_EQ(QOR_SaveImage(QOR_FormatPng, overlong.c_str(), 8, 8), 1);
    // A name that fits only without its extension is refused, not cut.
    std::wstring nearly = folder;
    // The name gets PathCapacity - 3 characters, which fits with its terminator. Adding .png makes
    // PathCapacity + 1, which does not.
    nearly.append(static_cast<size_t>(PathCapacity - 1) - folder.size() - 2, L'b');
    EXPECT_EQ(QOR_SaveImageW(QOR_FormatPng, nearly.c_str(), 8, 8), 1);
  });
  // The byte for é is certain under code page 1252 alone; another ANSI code page may lack the
  // letter, so the check is skipped there.
  if (GetACP() == 1252) {
    char ansiInside[MAX_PATH];
    WideToAnsi(Path(inside.c_str()).c_str(), ansiInside, MAX_PATH);
    Worker([&] {
      Fill(0, 0);
      EXPECT_EQ(QOR_LoadImage(ansiInside, 0, 0), 0) << "an ANSI name inside the code page";
      EXPECT_EQ(ImageBits[0][0], 0x123456u);
    });
  }
  std::vector<std::wstring> left = FolderEntries(folder);
  std::sort(left.begin(), left.end());
  // The names sort by their UTF-16 values: c, l, then U+5199. The list also shows that the refused
  // saves left nothing, not even under a shortened name.
  EXPECT_EQ(left, (std::vector<std::wstring>{inside, L"l.png", outside}));
}

}  // namespace
