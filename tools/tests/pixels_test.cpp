// The pixel operations at and beyond the bounds, on both depths.
#include <gtest/gtest.h>

#include "image/slot_table.h"
#include "image/tests/windowless_image.h"
#include "tools/pixels.h"

namespace {

// Checks reads, writes and inversions through the current image, where making a WindowlessImage is
// enough to select it. The pen position is shared state that some calls move and others keep, so
// SetUp zeroes it along with the slot table. The tests compare raw buffer bytes too, which shows
// writes into row padding that a pixel read would miss.
class Pixels : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetImageSlotTable();
    PenX = PenY = 0;
  }
};

TEST_F(Pixels, OutsideTheImageNothingIsTouchedAndOnlyThePenMovesWhereItShould) {
  WindowlessImage img(32, 6, 4);
  img.Pattern();
  const std::vector<uint8_t> before = img.bytes;
  // (6, 0) has the offset 0 * 6 + 6 = 6, which lies inside the 24-pixel buffer as pixel (0, 1).
  // Each coordinate must therefore be checked by itself, not just the offset.
  const struct { int x, y; } outside[] = {{-1, 5}, {-1, 0}, {0, -1}, {6, 0}, {0, 4}, {6, 4}, {INT32_MIN, 0}};
  for (const auto& p : outside) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    // 77 is no position used here, so it shows whether a call moved the pen.
    PenX = PenY = 77;
    SetPixelKeepPen(p.x, p.y, 0x123456);
    XorPixelKeepPen(p.x, p.y);
    EXPECT_EQ(QOR_GetPixel(p.x, p.y), 0);
    EXPECT_EQ(GetPixelChecked(p.x, p.y), -1);
    EXPECT_EQ(PenX, 77);
    QOR_SetPixel(p.x, p.y, 0x123456);
    EXPECT_EQ(PenX, p.x);
    EXPECT_EQ(PenY, p.y);
    PenX = PenY = 77;
    XorPixel(p.x, p.y);
    EXPECT_EQ(PenX, p.x);
    EXPECT_EQ(PenY, p.y);
  }
  EXPECT_EQ(img.bytes, before);
}

TEST_F(Pixels, InsideAt32BitsTheWordIsStoredAndXorKeepsTheTopByte) {
  WindowlessImage img(32, 6, 4);
  QOR_SetPixel(5, 3, static_cast<int>(0xAB123456u));
  EXPECT_EQ(img.Word(5, 3), 0xAB123456u);
  EXPECT_EQ(GetPixelChecked(5, 3), static_cast<int>(0xAB123456u));
  XorPixel(5, 3);
  // Inverting the low 24 bits turns 123456 into EDCBA9 and leaves AB alone; the second inversion
  // restores the word.
  EXPECT_EQ(img.Word(5, 3), 0xABEDCBA9u);
  XorPixelKeepPen(5, 3);
  EXPECT_EQ(img.Word(5, 3), 0xAB123456u);
  PenX = PenY = 0;
  SetPixelKeepPen(0, 0, 0x42);
  EXPECT_EQ(QOR_GetPixel(0, 0), 0x42);
  EXPECT_EQ(PenX, 0);
}

TEST_F(Pixels, At8BitsTheLowByteIsStoredInPaddedRows) {
  WindowlessImage img(8, 3, 2);
  ASSERT_EQ(img.bytes.size(), 8u) << "3 pixels wide: rows of 4 bytes";
  QOR_SetPixel(0, 1, 0x123456);
  // Row 1 starts at byte 4, after three pixels and one byte of padding, and 0x123456 is cut to
  // 0x56.
  EXPECT_EQ(img.bytes[4], 0x56);
  EXPECT_EQ(QOR_GetPixel(0, 1), 0x56);
  QOR_SetPixel(2, 1, 0xFF);
  // Read as signed, 255 would become -1, the value that marks a position outside.
  EXPECT_EQ(GetPixelChecked(2, 1), 255) << "an index reads unsigned";
  XorPixel(0, 1);
  EXPECT_EQ(img.bytes[4], 255 - 0x56);
  XorPixel(0, 1);
  EXPECT_EQ(img.bytes[4], 0x56);
  EXPECT_EQ(GetPixelChecked(3, 0), -1) << "the padding byte is outside";
}

TEST_F(Pixels, ClearZeroesTheWholeBufferPaddingIncluded) {
  WindowlessImage eight(8, 3, 2, 1);
  WindowlessImage wide(32, 2, 2, 2);
  eight.Pattern();
  wide.Pattern();
  ClearImagePixels(1);
  // Slot 2 was made last, so clearing slot 1 as well shows that the argument counts and not the
  // current image.
  ClearImagePixels(2);
  EXPECT_EQ(eight.bytes, std::vector<uint8_t>(8, 0));
  EXPECT_EQ(wide.bytes, std::vector<uint8_t>(16, 0));
  ClearImagePixels(3);    // free: nothing
  ClearImagePixels(-1);   // outside: nothing
}

}  // namespace
