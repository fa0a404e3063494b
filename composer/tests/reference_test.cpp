// The resampler and both renderers against straightforward per-pixel
// versions of their steps, written out here as the composer defines them:
// byte for byte, and the selection they leave, over many parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "composer/render.h"
#include "composer/render_testing.h"
#include "composer/resample.h"
#include "composer/tests/image_fixture.h"
// The selection history is compared whole, and no public call reads it
// without changing it: this test looks inside.
#include "qorlib_internal.h"
#include "tools/primitives.h"

namespace {

// ---------------------------------------------------------------- the steps

void ReferenceResample(const ComposerState& s) {
  // Source columns per working column; sy is the same for rows. Truncating k * sx repeats or skips
  // columns: a view 13 wide spread over 3 * 61 = 183 columns shows each source column about 14
  // times, one 250 wide loses some.
  const double sx = s.sourceViewWidth / (3.0 * s.width);
  const double sy = static_cast<double>(s.sourceHeight) / s.height;
  for (int j = 0; j < s.height; ++j) {
    const int row = static_cast<int>(j * sy);
    for (int k = 0; k < 3 * s.pic_num * s.width; ++k) {
      // The pixel calls act on the current image, so both selections are made for every pixel; the
      // history they leave is compared too.
      QOR_SelectImage(SourceSlot);
      const int value = QOR_GetPixel(static_cast<int>(k * sx), row);
      QOR_SelectImage(WorkSlot);
      QOR_SetPixel(k, j, value);
    }
  }
}

// Writes one colour down the three rows of a band, a sub-pixel further right on each row, which
// gives the lenses their slant. Only the channel of that sub-pixel is replaced: s = 4, band = 2
// sets green of pixel 1 in row 6, blue of pixel 1 in row 7 and red of pixel 2 in row 8.
void ReferenceWriteSubpixelColumn(int s, int colour, int band) {
  for (int m = 0; m < 3; ++m) {
    const int q = s + m, y = 3 * band + m;
    const int shift = 16 - 8 * (q % 3);
    const int old = QOR_GetPixel(q / 3, y);
    QOR_SetPixel(q / 3, y, ((old & ~(255 << shift)) | (colour & (255 << shift))) & 0xFFFFFF);
  }
}

void ReferenceStable(const ComposerState& s) {
  const double P = s.pitch / s.view_num;
  const int VW = QOR_GetImageWidth(WorkSlot) / s.pic_num;
  const int W = s.width, H = s.height;
  double B = P, R = s.pitch, f = 0;
  bool blend = false;
  int d = 0;
  QOR_SelectImage(OutputSlot);
  // The slant leaves a corner at the lower left that no band writes, and up to two rows may remain
  // below the last band; clearing first makes them black.
  FillBox(0, 0, QOR_GetImageWidth(OutputSlot), QOR_GetImageHeight(OutputSlot), 0, 0);
  std::vector<int> previous(H / 3 + 1, 0), widths(s.view_num);
  while (d < 3 * W) {
    // Looks ahead to find, for each view strip of this lens, the highest c it will reach, which is
    // its column count less one. With two views at 17.33, P is 8.665: strip 0 covers columns 0 to
    // 7 and gets 7, strip 1 covers 8 to 16 and gets 8.
    int t = d, count = 0;
    double b = B;
    for (int v = 0; v < s.view_num;) {
      t = t + 1;
      if (t < static_cast<int>(b)) {
        ++count;
      } else {
        widths[v++] = count;
        b += P;
        count = 0;
      }
    }
    int v = 0, c = 0;
    do {
      for (int i = 0; i < H / 3; ++i) {
        QOR_SelectImage(WorkSlot);
        int sample;
        if (s.lenticularNormal == 1) {
          // Makes c * scale run from 0 to the whole pitch across a strip, read backwards from R. A
          // strip of a single column has width 0; the quotient is then not used and the sample is
          // black.
          const double scale = s.pitch / widths[v];
          sample = widths[v] == 0 ? 0
                                  : QOR_GetPixel(static_cast<int>(R) - static_cast<int>(c * scale) + v * VW + 3 * i,
                                                 3 * i);
        } else {
          sample = QOR_GetPixel(d + v * VW + 3 * i, 3 * i);
        }
        int out = blend && s.AA == 1 ? BlendColours(sample, previous[i], f) : sample;
        // Kept without the blend and before the gap blackens it, so a boundary column mixes with
        // the raw sample to its left.
        previous[i] = sample;
        if (c < s.gap) out = 0;
        QOR_SelectImage(OutputSlot);
        ReferenceWriteSubpixelColumn(s.view_num / 2 + d + 3 * i + (v != 0 ? s.pos : 0), out, i);
      }
      d = d + 1;
      blend = false;
      if (d < static_cast<int>(B)) {
        c = c + 1;
      } else {
        v = v + 1;
        c = 0;
        blend = true;
        // The part of the boundary column that lies left of the boundary: B = 8.665 gives 0.665
        // for column 8. It must be taken before B moves on.
        f = B - static_cast<int>(B);
        B = B + P;
      }
    } while (v < s.view_num);
    R = B;
  }
}

void ReferenceBeta(const ComposerState& s) {
  const double P = s.pitch / s.view_num;
  const int W = s.width, H = s.height, N = H + 3 * W;
  std::vector<int> viewIndex(N), isBoundary(N, 0);
  std::vector<double> boundaryFraction(N, 0);
  double b = P;
  int k = 0;
  for (int j = 0; j < N; ++j) {
    // Stored before k moves on, so the boundary position itself still has the old view: with P =
    // 8.665, positions 0 to 8 are view 0 and 9 starts view 1.
    viewIndex[j] = k;
    if (j >= static_cast<int>(b)) {
      isBoundary[j] = 1;
      boundaryFraction[j] = b - static_cast<int>(b);
      b += P;
      if (++k == s.view_num) k = 0;
    }
  }
  // The three rows of a band, each a sub-pixel further right than the one above. The spare entries
  // take Z[l + 2] at the right end; Y[0], Z[0] and Z[1] are never written and stay 0.
  std::vector<int> X(3 * W + 3, 0), Y(3 * W + 3, 0), Z(3 * W + 3, 0);
  // Lives outside the band loop: a boundary in a band's last column is blended into the first
  // column of the next band.
  bool pending = false;
  int saved = 0;
  double savedFraction = 0;
  for (int i = 0; i < H / 3; ++i) {
    const int base = 3 * (H / 3 - i);
    for (int l = 0; l < 3 * W; ++l) {
      QOR_SelectImage(WorkSlot);
      const int v = viewIndex[base + l];
      int sample = QOR_GetPixel(l + 3 * v * W, 3 * i);
      if (pending) {
        sample = BlendColours(sample, saved, savedFraction);
        pending = false;
      }
      if (isBoundary[l]) {
        pending = true;
        savedFraction = boundaryFraction[l];
        // Saved after any blend of its own, where the stable steps keep the raw sample.
        saved = sample;
      }
      const int r = sample & 0xFF0000, g = sample & 0x00FF00, bl = sample & 0x0000FF;
      // Rotated so that each row gets the channel of the sub-pixel it lands on: l = 4 puts green
      // in X[4], blue in Y[5] and red in Z[6].
      const int channels[3][3] = {{r, g, bl}, {g, bl, r}, {bl, r, g}};
      X[l] = channels[l % 3][0];
      Y[l + 1] = channels[l % 3][1];
      Z[l + 2] = channels[l % 3][2];
    }
    QOR_SelectImage(OutputSlot);
    for (int m = 0; m < W; ++m) {
      QOR_SetPixel(m, 3 * i, X[3 * m] | X[3 * m + 1] | X[3 * m + 2]);
      QOR_SetPixel(m, 3 * i + 1, Y[3 * m] | Y[3 * m + 1] | Y[3 * m + 2]);
      QOR_SetPixel(m, 3 * i + 2, Z[3 * m] | Z[3 * m + 1] | Z[3 * m + 2]);
    }
  }
}

// ---------------------------------------------------------------- the comparison

uint32_t Noise(uint32_t i) {
  // Each step can be undone, so different inputs give different values and a pixel taken from the
  // wrong place is likely to show.
  i ^= i >> 16;
  i *= 0x7FEB352Du;
  i ^= i >> 15;
  i *= 0x846CA68Bu;
  return i ^ (i >> 16);
}

// What a stage leaves: the pixels of one slot, the selection and the pen.
struct Outcome {
  std::vector<uint32_t> pixels;
  long current;
  uint64_t history;
  long penX, penY;
};

std::string Describe(const ComposerState& s) {
  return "W " + std::to_string(s.width) + " H " + std::to_string(s.height) + " pic " + std::to_string(s.pic_num) +
         " view " + std::to_string(s.view_num) + " pitch " + std::to_string(s.pitch) + " AA " +
         std::to_string(s.AA) + " normal " + std::to_string(s.lenticularNormal) + " Beta " +
         std::to_string(s.betaRenderer) + " gap " + std::to_string(s.gap) + " source " +
         std::to_string(s.sourceViewWidth) + "x" + std::to_string(s.sourceHeight);
}

struct Reference : ::testing::Test {
  TestImages images;

  // Images as a run leaves them: every pixel, top byte too, names its place;
  // the selection history holds earlier entries.
  // An output image of another size than the one rendered (a slot that was
  // in use already) is written pixel by pixel.
  int outputWider = 0, outputTaller = 0;

  void Fill(const ComposerState& s) {
    images.Make(SourceSlot, s.pic_num * s.sourceViewWidth + 1, s.sourceHeight);
    images.Make(WorkSlot, 3 * s.pic_num * s.width, s.height);
    images.Make(OutputSlot, s.width + outputWider, s.height + outputTaller);
    for (int slot = 0; slot < 3; ++slot) {
      uint32_t* p = &images.At(slot, 0, 0);
      const size_t n = images.Pixels(slot).size();
      for (size_t i = 0; i < n; ++i) p[i] = Noise(static_cast<uint32_t>(i * 3 + slot));
    }
    for (int slot : {2, 0, 1, 0, 2, 1, 2, 0, 1}) QOR_SelectImage(slot);
    PenX = PenY = 7;
  }
  Outcome Run(const ComposerState& s, void (*stage)(const ComposerState&), int slot) {
    Fill(s);
    stage(s);
    return {images.Pixels(slot), CurrentImage, qor_internal::SelectionHistory, PenX, PenY};
  }
  void Compare(const ComposerState& s, void (*mine)(const ComposerState&), void (*reference)(const ComposerState&),
               int slot, bool pen) {
    const Outcome a = Run(s, mine, slot), b = Run(s, reference, slot);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
      if (a.pixels[i] != b.pixels[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << Describe(s) << ": first at " << first % QOR_GetImageWidth(slot) << ","
                             << first / QOR_GetImageWidth(slot);
    EXPECT_EQ(a.current, b.current) << Describe(s);
    EXPECT_EQ(a.history, b.history) << Describe(s);
    if (pen) {
      EXPECT_EQ(a.penX, b.penX) << Describe(s);
      EXPECT_EQ(a.penY, b.penY) << Describe(s);
    }
  }
};

// A render's parameters: a width x height output, from views of that size.
ComposerState RenderCase(int width, int height, int pic, int view, double pitch, int aa, int normal, int gap = 0) {
  ComposerState s;
  s.width = width;
  s.height = height;
  s.pic_num = pic;
  s.view_num = view;
  s.pitch = pitch;
  s.AA = aa;
  s.lenticularNormal = normal;
  s.gap = gap;
  s.sourceViewWidth = s.width;
  s.sourceHeight = s.height;
  return s;
}

void Stable(const ComposerState& s) { RenderStable(s, QOR_GetImageWidth(WorkSlot)); }
void Beta(const ComposerState& s) { RenderBeta(s); }

TEST_F(Reference, RenderersAlongRowsMatchThePerPixelSteps) {
  // The pen of the stable renderer is not compared: its steps finish the
  // last lens beyond the image, where nothing is written.
  const int sizes[][2] = {{61, 47}, {20, 10}, {7, 3}};
  for (const auto& size : sizes)
    for (int pic : {2, 3})
      for (int view : {2, 3, 5})
        for (double pitch : {17.33, 4.5, 31.7})
          for (int aa = 0; aa < 2; ++aa)
            for (int normal = 0; normal < 2; ++normal) {
              ComposerState s = RenderCase(size[0], size[1], pic, view, pitch, aa, normal);
              Compare(s, Stable, ReferenceStable, OutputSlot, false);
              if (normal == 0) {
                s.betaRenderer = 1;
                Compare(s, Beta, ReferenceBeta, OutputSlot, true);
              }
            }
}

TEST_F(Reference, RenderersIntoAnOutputOfAnotherSizeMatchThePerPixelSteps) {
  for (const auto& extra : {std::pair{2, 1}, std::pair{-1, 0}, std::pair{0, -2}})
    for (int normal = 0; normal < 2; ++normal) {
      outputWider = extra.first;
      outputTaller = extra.second;
      const ComposerState s = RenderCase(61, 47, 2, 3, ComposerState{}.pitch, 1, normal);
      Compare(s, Stable, ReferenceStable, OutputSlot, false);
      if (normal == 0) Compare(s, Beta, ReferenceBeta, OutputSlot, true);
    }
}

// A gap blacks out the first `gap` columns of every stripe, the blended
// first column too: the blackout comes after the blend. Gaps of one column,
// of a few, and wider than the stripes; along rows and, into an output of
// another size, pixel by pixel.
TEST_F(Reference, StripeGapsMatchThePerPixelSteps) {
  for (const auto& extra : {std::pair{0, 0}, std::pair{2, 1}})
    for (int gap : {1, 3, 10})
      for (double pitch : {17.33, 4.5})
        for (int view : {2, 3})
          for (int aa = 0; aa < 2; ++aa)
            for (int normal = 0; normal < 2; ++normal) {
              outputWider = extra.first;
              outputTaller = extra.second;
              SCOPED_TRACE(extra.first ? "pixel by pixel" : "along rows");
              Compare(RenderCase(61, 47, 2, view, pitch, aa, normal, gap), Stable, ReferenceStable, OutputSlot, false);
            }
}

TEST_F(Reference, ResamplingAlongRowsMatchesThePerPixelSteps) {
  // Views stretched and squeezed, rows repeated and skipped.
  const int sources[][2] = {{61, 47}, {13, 47}, {250, 47}, {61, 20}, {61, 100}, {1, 1}};
  for (const auto& source : sources)
    for (int pic : {2, 3}) {
      ComposerState s;
      s.width = 61;
      s.height = 47;
      s.pic_num = pic;
      s.sourceViewWidth = source[0];
      s.sourceHeight = source[1];
      Compare(s, ResampleViews, ReferenceResample, WorkSlot, true);
    }
}

}  // namespace
