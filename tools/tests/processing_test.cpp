// Invert, the flips and the quarter turns on pixel views of both depths, the
// rescaled size rule and the clip's title and size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/image_block.h"
#include "image/slot_table.h"
#include "tools/processing.h"

namespace {

// Only Turned goes through an image slot; the other tests hand views or plain numbers straight to
// the functions. The table is reset so that each test starts without attached slots.
class Processing : public ::testing::Test {
 protected:
  void SetUp() override { ResetImageSlotTable(); }
};

// A w x h picture of either depth as its buffer bytes, 8-bit rows padded
// (Patterned pads with 0x5A).
struct Picture {
  int bits, w, h;
  std::vector<uint8_t> bytes;

  uint32_t At(int x, int y) const {
    // Rows start at multiples of the stride, not of the width: at width 3 the stride is 4, so
    // pixel (0,1) is byte 4.
    if (bits == 8) return bytes[static_cast<size_t>(y) * QOR_ImageStride8(w) + x];
    uint32_t v;
    std::memcpy(&v, bytes.data() + (static_cast<size_t>(y) * w + x) * 4, 4);
    return v;
  }
  // Exactly one of the two pixel pointers is set, and that tells the depth; the stride counts only
  // at 8 bits. The view points into bytes, so the Picture must outlive it and keep its vector
  // unresized.
  qor_internal::PixelView View() {
    const auto uw = static_cast<unsigned long>(w), uh = static_cast<unsigned long>(h);
    if (bits == 32) return {reinterpret_cast<uint32_t*>(bytes.data()), nullptr, uw, uh, 0};
    return {nullptr, bytes.data(), uw, uh, static_cast<unsigned long>(QOR_ImageStride8(w))};
  }
  // Compares pixels instead of buffers because the padding may differ: Patterned fills it with
  // 0x5A, Turned with 0xEE.
  bool SamePixels(const Picture& o) const {
    if (o.w != w || o.h != h) return false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y) != o.At(x, y)) return false;
    return true;
  }
};

Picture Patterned(int bits, int w, int h) {
  Picture p{bits, w, h, std::vector<uint8_t>(static_cast<size_t>(QOR_ImageBufferBytes(bits, w, h)), 0x5A)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // In a 5 x 3 picture the low bytes run from 1 to 91 without a repeat, so a misplaced pixel
      // shows at 8 bits too. Larger pictures repeat values: (31,0) and (0,7) both give 218. The
      // top byte 0xA5 shows whether an operation on 32-bit words keeps it.
      const uint32_t v = 0xA5000000u | static_cast<uint32_t>(y * 31 + x * 7 + 1);
      if (bits == 8) p.bytes[static_cast<size_t>(y) * QOR_ImageStride8(w) + x] = static_cast<uint8_t>(v);
      else std::memcpy(p.bytes.data() + (static_cast<size_t>(y) * w + x) * 4, &v, 4);
    }
  return p;
}

// As the rotations run: a packed copy of the current image, turned into a
// fresh buffer of the new shape whose padding starts at 0xEE.
Picture Turned(Picture p, QuarterTurn turn) {
  // The slot is given this function's own copy of the picture, so it is detached again before that
  // copy goes away.
  QOR_AttachImageBuffer(0, p.bits, p.w, p.h, p.bytes.data());
  // Packed means without row padding: 5 x 3 at 8 bits takes 15 bytes.
  std::vector<uint8_t> packed(static_cast<size_t>(p.w) * p.h * (p.bits / 8));
  ReadImageBlock(packed.data(), 0, 0, p.w, p.h);
  QOR_DetachImageBuffer(0);
  // Width and height change places, and the stride follows the new width.
  Picture out{p.bits, p.h, p.w, std::vector<uint8_t>(static_cast<size_t>(QOR_ImageBufferBytes(p.bits, p.h, p.w)), 0xEE)};
  EXPECT_EQ(RotatePackedPixels(packed.data(), p.bits, p.w, p.h, out.View(), turn), 0);
  return out;
}

TEST_F(Processing, QuarterTurnsMoveTheCornersAndComeBackToThePicture) {
  // 5 x 3 at 8 bits turns into rows of 3 pixels at a stride of 4.
  for (int bits : {32, 8}) {
    SCOPED_TRACE(bits);
    const Picture original = Patterned(bits, 5, 3);
    const Picture right = Turned(original, QuarterTurn::Clockwise);
    ASSERT_EQ(right.w, 3);
    ASSERT_EQ(right.h, 5);
    EXPECT_EQ(right.At(2, 0), original.At(0, 0)) << "top left to top right";
    EXPECT_EQ(right.At(0, 4), original.At(4, 2)) << "bottom right to bottom left";
    if (bits == 8) {
      // Three pixels in a stride of 4 leave byte 3 of each row as padding, which must still hold
      // its first value.
      for (int y = 0; y < 5; ++y) EXPECT_EQ(right.bytes[y * 4 + 3], 0xEE) << "padding of row " << y;
    }
    EXPECT_EQ(Turned(original, QuarterTurn::CounterClockwise).At(0, 4), original.At(0, 0))
        << "top left to bottom left";

    EXPECT_TRUE(Turned(right, QuarterTurn::CounterClockwise).SamePixels(original));
    Picture four = original;
    // The shape alternates between 5 x 3 and 3 x 5, so the fourth turn is back at the original
    // size.
    for (int i = 0; i < 4; ++i) four = Turned(four, QuarterTurn::Clockwise);
    EXPECT_TRUE(four.SamePixels(original));
  }
}

TEST_F(Processing, QuarterTurnsLargerThanOneTileKeepEveryPixel) {
  // 130 x 67 spans several tiles each way with partial tiles at the edges;
  // at 8 bits the turned rows of 67 pixels have a stride of 68.
  for (int bits : {32, 8}) {
    SCOPED_TRACE(bits);
    const int w = 130, h = 67;
    const Picture p = Patterned(bits, w, h);
    const Picture right = Turned(p, QuarterTurn::Clockwise), left = Turned(p, QuarterTurn::CounterClockwise);
    // The loops run over the turned picture, whose height is the old width 130 and whose width is
    // the old height 67.
    for (int y = 0; y < w; ++y)
      for (int x = 0; x < h; ++x) {
        // Turned right, the top left pixel comes from the bottom left of the source: (0,0) reads
        // p(0,66). Turned left, it comes from the top right: (0,0) reads p(129,0).
        ASSERT_EQ(right.At(x, y), p.At(y, h - 1 - x)) << x << "," << y;
        ASSERT_EQ(left.At(x, y), p.At(w - 1 - y, x)) << x << "," << y;
      }
  }
}

TEST_F(Processing, AQuarterTurnIntoAViewOfTheWrongShapeWritesNothing) {
  // As after a resize that failed and kept the old w x h image.
  std::vector<uint32_t> packed(6, 7), target(6, 0);
  // A turned 3 x 2 picture needs a 2 x 3 view; this one has the right number of pixels in the
  // wrong shape.
  const qor_internal::PixelView same{target.data(), nullptr, 3, 2, 0};
  EXPECT_EQ(RotatePackedPixels(packed.data(), 32, 3, 2, same, QuarterTurn::Clockwise), 1);
  // Here the shape is right, 2 x 3, but the view is 8-bit while the packed pixels are 32-bit.
  const qor_internal::PixelView otherDepth{nullptr, reinterpret_cast<uint8_t*>(target.data()), 2, 3, 4};
  EXPECT_EQ(RotatePackedPixels(packed.data(), 32, 3, 2, otherDepth, QuarterTurn::Clockwise), 1);
  // An empty view has two null pointers and no size.
  const qor_internal::PixelView freeSlot{};
  EXPECT_EQ(RotatePackedPixels(packed.data(), 32, 3, 2, freeSlot, QuarterTurn::Clockwise), 1);
  EXPECT_EQ(target, std::vector<uint32_t>(6, 0));
}

TEST_F(Processing, InvertAndTheFlipsTwiceAreIdentitiesAndKeepTheTopByteAndThePadding) {
  const struct { const char* name; void (*op)(const qor_internal::PixelView&); } ops[] = {
      {"invert", InvertPixels}, {"horz", FlipPixelsHorizontally}, {"vert", FlipPixelsVertically}};
  const struct { int bits, w, h; } sizes[] = {{32, 5, 3}, {8, 5, 3}, {32, 1, 4}, {8, 1, 4}, {32, 4, 1}, {8, 3, 1}};
  for (const auto& s : sizes)
    for (const auto& o : ops) {
      SCOPED_TRACE(testing::Message() << o.name << " " << s.bits << " bits " << s.w << "x" << s.h);
      Picture p = Patterned(s.bits, s.w, s.h);
      const std::vector<uint8_t> before = p.bytes;
      o.op(p.View());
      // A row of one pixel has nothing to swap sideways, nor has a column of one pixel vertically.
      // In the other cases the first pass must change the bytes, or doing nothing twice would pass
      // as an identity.
      const bool acrossOnePixel = (o.op == FlipPixelsHorizontally && s.w == 1) ||
                                  (o.op == FlipPixelsVertically && s.h == 1);
      if (acrossOnePixel) EXPECT_EQ(p.bytes, before) << "a flip across one pixel changes nothing";
      else EXPECT_NE(p.bytes, before);
      o.op(p.View());
      // Whole buffers are compared, top bytes and padding included. A byte inverted by both passes
      // would come back as well, so the next test checks those bytes after a single pass.
      EXPECT_EQ(p.bytes, before);
    }
}

TEST_F(Processing, InvertTurnsEachComponentAroundAndLeavesTheRestAlone) {
  Picture wide{32, 2, 1, {0, 0, 0, 0, 0x10, 0x20, 0x30, 0xAB}};  // black, then 0xAB302010
  InvertPixels(wide.View());
  EXPECT_EQ(wide.At(0, 0), 0x00FFFFFFu) << "inverted black is white, not the word outside reads as";
  // Only the low 24 bits turn around: 0x302010 becomes 0xCFDFEF and the top byte 0xAB stays.
  EXPECT_EQ(wide.At(1, 0), 0xABCFDFEFu);

  Picture grey{8, 3, 2, {0, 1, 255, 0x5A, 7, 8, 9, 0x5A}};
  InvertPixels(grey.View());
  EXPECT_EQ(grey.bytes, (std::vector<uint8_t>{255, 254, 0, 0x5A, 248, 247, 246, 0x5A}));
}

TEST_F(Processing, FlipsMirrorEachRowAndColumn) {
  Picture p{8, 3, 2, {1, 2, 3, 0x5A, 4, 5, 6, 0x5A}};
  FlipPixelsHorizontally(p.View());
  EXPECT_EQ(p.bytes, (std::vector<uint8_t>{3, 2, 1, 0x5A, 6, 5, 4, 0x5A}));
  // This works on the rows already mirrored above, so the result is the picture turned by 180
  // degrees, with the padding still at the row ends.
  FlipPixelsVertically(p.View());
  EXPECT_EQ(p.bytes, (std::vector<uint8_t>{6, 5, 4, 0x5A, 3, 2, 1, 0x5A}));

  Picture odd{32, 1, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}};
  FlipPixelsVertically(odd.View());
  EXPECT_EQ(odd.At(0, 0), 3u);
  EXPECT_EQ(odd.At(0, 1), 2u) << "the middle row of an odd height stays";
  EXPECT_EQ(odd.At(0, 2), 1u);
}

TEST_F(Processing, RescaledSidesRoundHalfUpAndNeverVanish) {
  // The length is multiplied by perMille / 1000 and rounded: 640 at 707 is 452.48 and gives 452, 3
  // at 500 is 1.5 and gives 2, 1 at 500 is 0.5 and gives 1. The product for 1 << 30 exceeds 32
  // bits, and its result 2147483648, one more than an int holds, is capped at INT32_MAX.
  const struct { int length, perMille, expected; } cases[] = {
      {640, 500, 320}, {480, 500, 240}, {640, 707, 452}, {480, 707, 339}, {640, 1414, 905},
      {480, 1414, 679}, {640, 2000, 1280}, {480, 2000, 960}, {1, 500, 1}, {3, 500, 2},
      {100, 707, 71}, {71, 1414, 100}, {1, 707, 1}, {2, 500, 1},
      {1 << 30, 2000, INT32_MAX},  // beyond an int: the resize then fails on its own
  };
  for (const auto& c : cases)
    EXPECT_EQ(RescaledLength(c.length, c.perMille), c.expected) << c.length << " at " << c.perMille;
}

TEST_F(Processing, AClipIsTitledByItsCornersAndSizedToIncludeThem) {
  const ClipPlan one = PlanClip(7, 9, 7, 9);
  EXPECT_EQ(one.width, 1);
  EXPECT_EQ(one.height, 1);
  EXPECT_STREQ(one.title, "(7,9)-(7,9)");
  // Both corners belong to the clip: 109 - 10 + 1 = 100 wide and 20 - 20 + 1 = 1 high.
  const ClipPlan area = PlanClip(10, 20, 109, 20);
  EXPECT_EQ(area.width, 100);
  EXPECT_EQ(area.height, 1);
  EXPECT_STREQ(area.title, "(10,20)-(109,20)");
  // These corners give the longest title there can be, 49 characters and the terminating null, so
  // the title needs room for 50.
  EXPECT_STREQ(PlanClip(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX).title,
               "(-2147483648,-2147483648)-(2147483647,2147483647)");
}

}  // namespace
