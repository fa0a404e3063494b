// The image clipboard against Wine's real clipboard, with real image slots
// on the worker thread. The clipboard is one for the whole display: Serial.
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/clipboard_win.h"
#include "core/tests/framework_fixture.h"
#include "image/tests/dib_fixture.h"
#include "image/image_clipboard_win.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "tools/picking_win.h"

namespace {

using dib_fixture::Block;
using dib_fixture::PutBlock;
using dib_fixture::ReadBlock;
using dib_fixture::Words;

// Copies the bytes instead of casting the pointer, since a pixel in a block may start at an
// unaligned address. It reads four bytes, so callers after a 24-bit colour or a table entry mask
// off the top one.
uint32_t Word(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// The tests run on their own thread while the slots belong to the worker, so the helpers reach
// images through OnWorker, FromWorker or posted window messages. The lambdas that capture locals
// by reference need the worker to be done with them before the helper returns.
class ImageClipboardSerial : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    StartFramework();
    // Gives each test a known clipboard without a picture; the cut test later reads this text back
    // to show that a failed copy left it alone.
    ASSERT_TRUE(SetClipboardTextForTest("what the user had"));
  }

  // A w x h image of `bits` in `slot`, each pixel (or index) from `value`.
  static void MakeImage(int slot, int bits, int w, int h, const std::function<uint32_t(int, int)>& value) {
    OnWorker([&] {
      // A failed ASSERT leaves only this lambda: the failure is recorded, but the calling test
      // goes on.
      ASSERT_EQ(CreateImageSlot(slot, "test", 0, 0, w, h, bits, 0, 100), 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (bits == 32) ImageBits[slot][y * w + x] = value(x, y);
          else ImageBits8[slot][y * QOR_ImageStride8(w) + x] = static_cast<uint8_t>(value(x, y));
    });
  }
  // The image's pixels (32-bit words, or indices without the row padding).
  static std::vector<uint32_t> Pixels(int slot) {
    std::vector<uint32_t> out;
    OnWorker([&] {
      // GDI may still hold batched drawing for the calling thread, so the flush has to run here on
      // the worker, before the bits are read directly.
      GdiFlush();
      const ImageSlot& s = ImageSlots[slot];
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
          out.push_back(s.bits == 32 ? ImageBits[slot][y * s.width + x]
                                     : ImageBits8[slot][y * QOR_ImageStride8(s.width) + x]);
    });
    return out;
  }
  static std::vector<uint32_t> Palette(int slot) {
    std::vector<uint32_t> table(256);
    OnWorker([&] {
      // The palette calls act on the current image, so the selection and the call share one trip
      // to the worker. The slot stays selected afterwards.
      QOR_SelectImage(slot);
      GetCurrentPalette(table.data());
    });
    // The top byte is no part of the colour and would upset comparisons with plain 0xRRGGBB
    // tables.
    for (uint32_t& c : table) c &= 0xFFFFFF;
    return table;
  }
  static void SetPalette(int slot, const std::vector<uint32_t>& table) {
    OnWorker([&] {
      QOR_SelectImage(slot);
      SetCurrentPalette(table.data(), static_cast<int>(table.size()));
    });
  }
  // A command of the slot's window menu (or its keys), handled before this returns.
  static void WindowCommand(int slot, int id) {
    // Posting returns at once; the SyncWorker call below is what makes it fair to read the image
    // as soon as this helper returns.
    PostMessageW(static_cast<HWND>(ImageSlots[slot].window), WM_COMMAND, static_cast<WPARAM>(id), 0);
    ASSERT_TRUE(SyncWorker());
  }
  static int Copy(int slot) { return FromWorker<int>([=] { return CopyImageToClipboard(slot); }); }
  static int Paste(int slot, int x, int y) {
    return FromWorker<int>([=] { return PasteClipboardIntoImage(slot, x, y); });
  }
};

std::vector<uint32_t> GreyRamp() {
  std::vector<uint32_t> grey(256);
  // The product repeats the index in all three channels: 0x80 gives 0x808080.
  for (uint32_t i = 0; i < 256; ++i) grey[i] = i * 0x010101u;
  return grey;
}

TEST_F(ImageClipboardSerial, CopyPutsOneTwentyFourBitDibBottomRowFirst) {
  // Column goes to red, row to green and a constant to blue, so a swapped channel, a shifted
  // column or a flipped row each shows up as a wrong colour.
  auto colour = [](int x, int y) { return static_cast<uint32_t>(x << 16 | y << 8 | 0x5A); };
  // A width of 101 makes 303 bytes a row, which needs one byte of padding to reach 304; a width
  // that is a multiple of 4 would not test that.
  MakeImage(0, 32, 101, 10, colour);
  ASSERT_EQ(Copy(0), 0);
  const std::vector<uint8_t> dib = ReadBlock(CF_DIB);
  ASSERT_EQ(dib.size(), 3080u);  // 40 + 304 x 10
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib.data(), sizeof h);
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 101);
  EXPECT_EQ(h.biHeight, 10);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_EQ(h.biSizeImage | h.biClrUsed | h.biClrImportant, 0u);
  for (int row = 0; row < 10; ++row)
    for (int x = 0; x < 101; x += 25) {
      // Pixels are stored blue, green, red. Stepping by 25 takes in both the first and the last
      // column, 0 and 100.
      const uint8_t* p = dib.data() + 40 + row * 304 + 3 * x;
      EXPECT_EQ(static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]), colour(x, 9 - row)) << x << "," << row;
    }
}

TEST_F(ImageClipboardSerial, EightBitCopyAndPasteCarriesTheColourTable) {
  std::vector<uint32_t> table(256);
  // Colours apart even at 5 bits a channel, the grain of Wine's nearest-colour lookup.
  for (uint32_t i = 0; i < 256; ++i) table[i] = ((i & 31) << 3 | 4) << 16 | ((i >> 5) << 5 | 16) << 8 | 0x80;
  // The 24 pixels get 24 different indices, from 3 up to 23 * 9 + 3 = 210, so no misplaced pixel
  // can pass unnoticed.
  auto index = [](int x, int y) { return static_cast<uint32_t>(((x + 6 * y) * 9 + 3) & 255); };
  MakeImage(0, 8, 6, 4, index);
  SetPalette(0, table);
  ASSERT_EQ(Copy(0), 0);
  const std::vector<uint8_t> dib = ReadBlock(CF_DIB);
  // 1064 is the 40-byte header plus 256 entries of 4 bytes; each 6-byte row is padded to 8.
  ASSERT_EQ(dib.size(), 1064u + 8 * 4);
  EXPECT_EQ(dib[14], 8);  // bit count
  for (int i = 0; i < 256; ++i) EXPECT_EQ(Word(&dib[40 + 4 * i]) & 0xFFFFFF, table[i]) << i;
  EXPECT_EQ(dib[1064], index(0, 3));  // the bottom row first

  // The target starts as all index 0, so matching pixels and palette can only come from the paste.
  MakeImage(1, 8, 6, 4, [](int, int) { return 0u; });
  ASSERT_EQ(Paste(1, 0, 0), 0);
  EXPECT_EQ(Palette(1), table);
  EXPECT_EQ(Pixels(1), Pixels(0));
}

TEST_F(ImageClipboardSerial, ASixteenColourDibReplacesOnlyTheFirstSixteenEntries) {
  std::vector<uint32_t> table(16);
  // Entry 1 is 0x1000EF: red rises by 16 an entry while blue falls by 16, so none of the sixteen
  // is a grey that the ramp already holds.
  for (uint32_t i = 0; i < 16; ++i) table[i] = (16 * i) << 16 | (255 - 16 * i);
  // 4 x 2 at 4 bits: 4-byte rows, bottom row first; pixel (x, y) is entry 2x + 8y + 1.
  auto index = [](int x, int y) { return static_cast<uint32_t>(2 * x + 8 * y + 1) & 15; };
  std::vector<uint8_t> pixels(8, 0);
  // The left pixel of each pair takes the high four bits. Row 0 holds 1, 3, 5, 7, so it becomes
  // 0x13 0x57 at offset 4, after the bottom row; the other two bytes of each row are padding.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) pixels[(1 - y) * 4 + x / 2] |= static_cast<uint8_t>(index(x, y) << (x % 2 ? 0 : 4));
  ASSERT_TRUE(PutBlock(CF_DIB, Block(4, 2, 4, BI_RGB, table, pixels)));

  MakeImage(0, 8, 4, 2, [](int, int) { return 200u; });
  ASSERT_EQ(Paste(0, 0, 0), 0);
  // Entries 16 to 255 must still be the grey ramp of a new 8-bit image.
  std::vector<uint32_t> expected = GreyRamp();
  std::copy(table.begin(), table.end(), expected.begin());
  EXPECT_EQ(Palette(0), expected);
  EXPECT_EQ(Pixels(0), (std::vector<uint32_t>{1, 3, 5, 7, 9, 11, 13, 15}));
}

TEST_F(ImageClipboardSerial, APictureLargerThanTheImageFillsItFromTheTopLeft) {
  auto colour = [](int x, int y) { return static_cast<uint32_t>((x * 12) << 16 | (y * 12) << 8 | 0x40); };
  std::vector<uint8_t> rows(60 * 20);  // 20 x 20 at 24 bits, bottom-up
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // Image row y lies at stored row 19 - y. A row is 20 * 3 = 60 bytes, already a multiple of
      // 4, so there is no padding to skip.
      uint8_t* p = &rows[(19 - y) * 60 + 3 * x];
      p[0] = colour(x, y) & 0xFF;
      p[1] = colour(x, y) >> 8 & 0xFF;
      p[2] = colour(x, y) >> 16 & 0xFF;
    }
  ASSERT_TRUE(PutBlock(CF_DIB, Block(20, 20, 24, BI_RGB, {}, rows)));
  MakeImage(0, 32, 10, 10, [](int, int) { return 0u; });
  WindowCommand(0, CommandPasteTopLeft);  // Ctrl+V
  const std::vector<uint32_t> pixels = Pixels(0);
  // The picture's top-left quarter is expected. Code that took the first stored rows would show
  // its bottom half instead.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(pixels[y * 10 + x], colour(x, y)) << x << "," << y;
}

// 3 x 2 pictures of red, green, blue over white, black, grey, in each form a
// program may offer; each is pasted at (0, 0) into a 4 x 3 image.
TEST_F(ImageClipboardSerial, EveryValidFormIsPastedWithItsOwnColours) {
  const std::vector<uint32_t> top = {0xFF0000, 0x00FF00, 0x0000FF}, bottom = {0xFFFFFF, 0x000000, 0x808080};
  // Puts `alpha` into the top byte of each pixel. The expected pixels have that byte zero, so the
  // paste has to drop it.
  auto words = [&](uint32_t alpha, bool topDown) {
    std::vector<uint32_t> w;
    for (const auto* row : topDown ? std::vector{&top, &bottom} : std::vector{&bottom, &top})
      for (uint32_t c : *row) w.push_back(c | alpha);
    return w;
  };
  std::vector<uint8_t> topDown24;
  for (const auto* row : {&top, &bottom}) {
    for (uint32_t c : *row) topDown24.insert(topDown24.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    // Three pixels take 9 bytes, so 3 more bring the row to 12.
    topDown24.insert(topDown24.end(), 3, 0);
  }
  // 5-6-5: full and empty channels only, which every expansion maps exactly; grey is 0x8410.
  auto rgb565 = [](uint32_t c) -> uint16_t {
    // For 0x808080 the channels become 0x10, 0x20 and 0x10, hence 0x8000 | 0x0400 | 0x0010 =
    // 0x8410.
    return static_cast<uint16_t>((c >> 19 & 0x1F) << 11 | (c >> 10 & 0x3F) << 5 | (c >> 3 & 0x1F));
  };
  std::vector<uint8_t> rows565;
  for (const auto* row : {&bottom, &top}) {
    for (uint32_t c : *row) {
      const uint16_t v = rgb565(c);
      rows565.insert(rows565.end(), {uint8_t(v), uint8_t(v >> 8)});
    }
    rows565.insert(rows565.end(), 2, 0);
  }
  const std::vector<uint32_t> masks888 = {0xFF0000, 0x00FF00, 0x0000FF};
  const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  // A core header (16-bit sizes) and 16 three-byte entries, then 4-bit rows.
  std::vector<uint8_t> core = {12, 0, 0, 0, 3, 0, 2, 0, 1, 0, 4, 0};
  // A core header has no count of colours used, so a 4-bit picture carries all 16 entries. Each is
  // stored blue, green, red; those after the six real colours are black.
  for (int i = 0; i < 16; ++i)
    for (int k = 0; k < 3; ++k) core.push_back(i < 6 ? static_cast<uint8_t>(palette[i] >> 8 * k) : 0);
  // The bottom row comes first: 0x34 0x50 is entries 3, 4, 5 (white, black, grey), then 0x01 0x20
  // is entries 0, 1, 2. Each row is padded to 4 bytes.
  for (const uint8_t b : {0x34, 0x50, 0, 0, 0x01, 0x20, 0, 0}) core.push_back(b);
  std::vector<uint8_t> v5 = Block(3, 2, 32, BI_BITFIELDS, {}, Words(words(0, false)), 0, 124);
  // Block leaves the header past its first 40 bytes zero, so the masks are written at offset 40;
  // the pixels begin only at 124.
  std::memcpy(&v5[40], masks888.data(), 12);  // the masks inside the long header
  // The run-length bytes read: 0, 3 copies three indices (3, 4, 5) and one pad byte follows; 0, 0
  // ends the row; the same form gives 0, 1, 2; and 0, 1 ends the picture.
  const struct {
    const char* what;
    std::vector<uint8_t> block;
    // Any value but 0x808080 sends the case to the looser check of the grey pixel below.
    uint32_t grey;  // what the 5-6-5 form makes of 0x808080
  } cases[] = {
      {"24-bit top-down", Block(3, -2, 24, BI_RGB, {}, topDown24), 0x808080},
      {"32-bit from X, transparency in the top byte", Block(3, 2, 32, BI_RGB, {}, Words(words(0x7F000000, false))),
       0x808080},
      {"32-bit with masks after a 40-byte header, as Wine makes from CF_BITMAP",
       Block(3, 2, 32, BI_BITFIELDS, masks888, Words(words(0xFF000000, false))), 0x808080},
      {"32-bit with masks inside a 124-byte header", v5, 0x808080},
      {"16-bit 5-6-5", Block(3, 2, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, rows565), 0},
      {"24-bit with an optional colour table", Block(3, -2, 24, BI_RGB, {0x123456, 0x654321}, topDown24, 2),
       0x808080},
      {"run-length 8", Block(3, 2, 8, BI_RLE8, palette, {0, 3, 3, 4, 5, 0, 0, 0, 0, 3, 0, 1, 2, 0, 0, 1}, 6), 0x808080},
      {"12-byte core header, 4 bits", core, 0x808080},
  };
  MakeImage(0, 32, 4, 3, [](int, int) { return 0x00123456u; });
  for (const auto& c : cases) {
    // Repaints all 4 x 3 pixels, so a case cannot pass on what the previous one left behind.
    OnWorker([] { for (int i = 0; i < 12; ++i) ImageBits[0][i] = 0x00123456u; });
    ASSERT_TRUE(PutBlock(CF_DIB, c.block)) << c.what;
    EXPECT_EQ(Paste(0, 0, 0), 0) << c.what;
    const std::vector<uint32_t> pixels = Pixels(0);
    // The image is one column wider and one row taller than the picture, and those pixels must
    // keep 0x123456.
    std::vector<uint32_t> expected = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000,
                                      0x808080, 0x123456, 0x123456, 0x123456, 0x123456, 0x123456};
    if (c.grey != 0x808080) {
      // A 5-6-5 grey comes back as whatever the expansion makes of 0x10, 0x20, 0x10.
      EXPECT_EQ(pixels[6] >> 24, 0u) << c.what;
      // The margin allows for both usual ways of widening 5 bits: 0x10 becomes 0x80 by shifting,
      // or 0x84 by repeating its high bits.
      EXPECT_NEAR(static_cast<int>(pixels[6] >> 16 & 0xFF), 0x84, 4) << c.what;
      // Pixel 6 has been checked on its own, so it is taken as found and the other eleven are
      // still compared exactly.
      expected[6] = pixels[6];
    }
    EXPECT_EQ(pixels, expected) << c.what;
  }
}

TEST_F(ImageClipboardSerial, AMalformedBlockGivesNoPicture) {
  std::vector<uint8_t> tall = Block(4000, 4000, 32, BI_RGB, {}, std::vector<uint8_t>(20, 0xFF));  // 60 bytes
  std::vector<uint8_t> longHeader = Block(2, 2, 32, BI_RGB, {}, std::vector<uint8_t>(60, 0xFF));
  // The first byte of the block is the low byte of the header size; 40 + 60 bytes are really
  // there.
  longHeader[0] = 124;  // a 124-byte header in a 100-byte block
  std::vector<uint8_t> noPlane = Block(1, 1, 24, BI_RGB, {}, std::vector<uint8_t>(4, 0xFF));
  // Offset 12 is the low byte of the plane count.
  noPlane[12] = 0;
  // The cut-off cases each stop just short of what their header needs: two masks of three, 200
  // colours of 256, seven rows of eight. INT_MIN is there because its negation does not fit an
  // int.
  const struct {
    const char* what;
    std::vector<uint8_t> block;
  } cases[] = {
      {"60 bytes claiming 4000 x 4000", tall},
      {"header longer than the block", longHeader},
      {"no plane", noPlane},
      {"height INT_MIN", Block(1, INT_MIN, 24, BI_RGB, {}, std::vector<uint8_t>(64, 0xFF))},
      {"run-length 8 top-down", Block(2, -2, 8, BI_RLE8, std::vector<uint32_t>(256, 0xFFFFFF), std::vector<uint8_t>(8, 1))},
      {"masks cut off", Block(1, 1, 32, BI_BITFIELDS, {0xFF0000, 0xFF00}, {})},
      {"colour table cut off", Block(1, 1, 8, BI_RGB, std::vector<uint32_t>(200, 0xFFFFFF), {})},
      {"rows cut off", Block(8, 8, 24, BI_RGB, {}, std::vector<uint8_t>(24 * 7, 0xFF))},
  };
  MakeImage(0, 32, 4, 3, [](int, int) { return 0x00123456u; });
  for (const auto& c : cases) {
    ASSERT_TRUE(PutBlock(CF_DIB, c.block)) << c.what;
    uint32_t colours[256];
    // Starts at -1 so that the 0 expected below proves the call set the count even though it
    // failed.
    int count = -1;
    HBITMAP bitmap = GetClipboardBitmap(colours, &count);
    EXPECT_EQ(bitmap, nullptr) << c.what;
    if (bitmap) DeleteObject(bitmap);
    EXPECT_EQ(count, 0) << c.what;
    EXPECT_EQ(Paste(0, 0, 0), 1) << c.what;
    EXPECT_EQ(Pixels(0), std::vector<uint32_t>(12, 0x00123456u)) << c.what;
  }
}

TEST_F(ImageClipboardSerial, APictureOfferedAsBitmapIsPasted) {
  HDC screen = GetDC(nullptr);
  // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and one made
  // compatible with it would lose the colours.
  HBITMAP picture = CreateCompatibleBitmap(screen, 2, 1);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, picture);
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  SetPixel(dc, 1, 0, RGB(0, 0, 255));
  // The bitmap must be out of the DC before it is handed to the clipboard.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(OpenClipboardForTest());
  // Emptying drops the text and every other format, leaving the bitmap as the one thing put there.
  EmptyClipboard();
  ASSERT_TRUE(SetClipboardData(CF_BITMAP, picture));  // the clipboard owns it now
  CloseClipboard();

  MakeImage(0, 32, 3, 1, [](int, int) { return 0x00123456u; });
  ASSERT_EQ(Paste(0, 0, 0), 0);
  EXPECT_EQ(Pixels(0), (std::vector<uint32_t>{0xFF0000, 0x0000FF, 0x123456}));
}

TEST_F(ImageClipboardSerial, CutWhileAnotherProgramHoldsTheClipboardKeepsTheImage) {
  // Pixel n, counted from 1, is n times 0x010203. With n up to 12 no channel carries into the
  // next, and none of the pixels is 0, the value a cut leaves.
  auto pattern = [](int x, int y) { return static_cast<uint32_t>(0x010203 * (x + 4 * y + 1)); };
  MakeImage(0, 32, 4, 3, pattern);
  const std::vector<uint32_t> before = Pixels(0);
  {
    ClipboardHolder holder(400);  // longer than the copy retries
    ASSERT_TRUE(holder.opened());
    WindowCommand(0, CommandCut);
  }
  // A cut may clear the image only after its copy has succeeded; otherwise the picture would be
  // lost from both places.
  EXPECT_EQ(Pixels(0), before);
  EXPECT_EQ(ClipboardTextForTest(), "what the user had");
  {
    ClipboardHolder holder(30);  // a brief hold is waited out
    ASSERT_TRUE(holder.opened());
    WindowCommand(0, CommandCut);
  }
  EXPECT_EQ(Pixels(0), std::vector<uint32_t>(12, 0u)) << "cleared once the copy was taken";
  const std::vector<uint8_t> dib = ReadBlock(CF_DIB);
  ASSERT_EQ(dib.size(), 40u + 12 * 3);
  // The first stored pixel is the bottom-left one, 9 * 0x010203 = 0x09121B. The fourth byte read
  // belongs to the next pixel and is masked off.
  EXPECT_EQ(Word(&dib[40]) & 0xFFFFFF, pattern(0, 2)) << "the picture went to the clipboard";
}

// Mouse messages at image positions of a window at 100%, as the picker reads them.
void Mouse(HWND window, UINT message, int x, int y) { PostMessageW(window, message, 0, MAKELPARAM(x, y)); }

TEST_F(ImageClipboardSerial, PlacedPasteIsCentredOnTheClickAndACancelChangesNothing) {
  // A 4 x 2 picture, large enough an image to stay at 100%.
  const std::vector<uint32_t> picture = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                         0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x808080};
  // The block stores the bottom row first, so the picture's second row goes in ahead of its first.
  std::vector<uint32_t> bottomUp(picture.begin() + 4, picture.end());
  bottomUp.insert(bottomUp.end(), picture.begin(), picture.begin() + 4);
  const std::vector<uint8_t> block = Block(4, 2, 32, BI_RGB, {}, Words(bottomUp));
  ASSERT_TRUE(PutBlock(CF_DIB, block));
  MakeImage(0, 32, 200, 150, [](int, int) { return 0x00123456u; });
  // At any other zoom the mouse positions sent below would not be image positions.
  ASSERT_EQ(ImageSlots[0].zoom, 100);
  const HWND window = static_cast<HWND>(ImageSlots[0].window);
  const std::vector<uint32_t> before = Pixels(0);
  // Waits for PickMode to become 1 before any mouse message is posted, so that the picker is there
  // to receive the move and the click.
  auto place = [&] {
    PostMessageW(window, WM_COMMAND, CommandPastePlaced, 0);
    return WaitFor([] { return PickMode.load() == 1; }, 5000);
  };

  ASSERT_TRUE(place());
  Mouse(window, WM_MOUSEMOVE, 60, 50);
  Mouse(window, WM_RBUTTONDOWN, 60, 50);
  ASSERT_TRUE(WaitFor([] { return PickMode.load() == 0; }, 5000));
  // PickMode drops when the picking ends; the sync lets the rest of the command finish before the
  // pixels are read.
  ASSERT_TRUE(SyncWorker());
  EXPECT_EQ(Pixels(0), before) << "a cancelled placement leaves the image";
  EXPECT_EQ(ReadBlock(CF_DIB), block) << "and the clipboard";

  ASSERT_TRUE(place());
  Mouse(window, WM_MOUSEMOVE, 50, 40);
  Mouse(window, WM_LBUTTONDOWN, 50, 40);
  ASSERT_TRUE(WaitFor([] { return PickMode.load() == 0; }, 5000));
  ASSERT_TRUE(SyncWorker());
  std::vector<uint32_t> expected = before;
  // A click at (50, 40) less half of 4 x 2 puts the top-left corner at (48, 39), which is index 39
  // * 200 + 48 = 7848.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) expected[(39 + y) * 200 + 48 + x] = picture[y * 4 + x];  // (50 - 4/2, 40 - 2/2)
  EXPECT_EQ(Pixels(0), expected);

  // Closing the window while placing: the picker ends, and nothing is drawn
  // anywhere, not into the image that is current once the window has gone.
  MakeImage(1, 32, 200, 150, [](int, int) { return 0x00654321u; });
  const std::vector<uint32_t> other = Pixels(1);
  // Selects slot 0 again after slot 1 was made, so the placement begins with its own image
  // current.
  OnWorker([] { QOR_SelectImage(0); });
  ASSERT_TRUE(place());
  Mouse(window, WM_MOUSEMOVE, 50, 40);
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([] { return PickMode.load() == 0; }, 5000));
  ASSERT_TRUE(SyncWorker());
  // Confirms the close really removed the image, without which the check on slot 1 would prove
  // little.
  EXPECT_FALSE(FromWorker<bool>([] { return IsImage(0); }));
  EXPECT_EQ(Pixels(1), other) << "the picture went into another image";
}

}  // namespace
