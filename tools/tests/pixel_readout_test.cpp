// The "Pixel" readout's text for both depths.
#include <gtest/gtest.h>

#include <string>

#include "tools/pixel_readout.h"

namespace {

// Formats one pixel into a buffer of the full capacity and returns the text, so that the tests can
// compare whole readouts, line breaks included.
std::string Readout(int x, int y, int bits, int value) {
  char text[PixelReadoutCapacity];
  FormatPixelReadout(text, sizeof text, x, y, bits, value);
  return text;
}

TEST(PixelReadout, PureRedInEveryColourModel) {
  EXPECT_EQ(Readout(3, 4, 32, 0xFF0000),
            "(X,Y)=(3,4)\n(R,G,B)=(255,0,0)\n(H,S,V)=(0,255,255)\n(Y,Cr,Cb)=(76,128,-42)\n"
            "(Y,u,v)=(76,-36,157)\n(Y,I,Q)=(76,152,53)\n\n");
}

TEST(PixelReadout, AnEightBitPixelShowsItsIndex) {
  EXPECT_EQ(Readout(0, 299, 8, 0xC8), "(X,Y)=(0,299)\n(Luminance)=(200)\n\n");
}

TEST(PixelReadout, ASmallBufferIsCutAndTerminated) {
  // "(X,Y)=(1,2)" has 11 characters, so with the terminator it fills the 12 bytes exactly.
  char text[12];
  FormatPixelReadout(text, sizeof text, 1, 2, 32, 0);
  EXPECT_STREQ(text, "(X,Y)=(1,2)");
}

}  // namespace
