/*
 * Pairs colour pixels with 16-bit depth levels of the same size, taken either from two pictures
 * (CombineDepth) or from the halves of one (SplitRgbd). Both check the shape first, let Allocate
 * size the arrays, then fill them; the answer is "" on success or the reason for refusal. A
 * separate map comes in as a GreyPicture, which GreyFromColour can make with the same GreyLevel
 * that SplitRgbd applies directly. In both paths nearBlack inverts the stored levels.
 */
#include "composer/depth_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Depth maps are made at other sizes than their pictures (phones save them
// smaller), but of the same shape: only rounding may tell the two apart.
bool SameShape(int width, int height, int otherWidth, int otherHeight) {
  // Cross-multiplied in double, so large sizes cannot overflow an int. A 640x480 map for a
  // 1920x1080 picture gives 691200 / 921600 = 0.75 and is refused.
  const double ratio = (static_cast<double>(otherWidth) * height) / (static_cast<double>(width) * otherHeight);
  // The 1e-9 lets exactly 1 % pass: 101x100 against 100x100 gives a difference that rounding puts
  // just above 0.01.
  return std::fabs(ratio - 1) <= 0.01 + 1e-9;
}

// Each picture pixel's centre, mapped into the depth map, takes the four
// nearest depth pixels weighted by distance; the edges repeat.
void ScaleBilinear(const GreyPicture& from, int width, int height, uint16_t* to) {
  const double sx = static_cast<double>(from.width) / width, sy = static_cast<double>(from.height) / height;
  // The columns and weights are the same for every row, so they are worked out once.
  std::vector<int> x0(static_cast<size_t>(width)), x1(static_cast<size_t>(width));
  std::vector<double> fx(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) {
    // From 2 depth pixels to 4 picture pixels sx is 0.5, and u runs 0 (raised from -0.25), 0.25,
    // 0.75, 1.25; the last has i = 1 and x1 held at 1, so the edge level repeats.
    const double u = std::fmax(0.0, (x + 0.5) * sx - 0.5);
    const int i = std::min(static_cast<int>(u), from.width - 1);
    x0[static_cast<size_t>(x)] = i;
    x1[static_cast<size_t>(x)] = std::min(i + 1, from.width - 1);
    fx[static_cast<size_t>(x)] = u - i;
  }
  for (int y = 0; y < height; ++y) {
    const double v = std::fmax(0.0, (y + 0.5) * sy - 0.5);
    const int j = std::min(static_cast<int>(v), from.height - 1);
    const double fy = v - j;
    const uint16_t* top = from.levels.data() + static_cast<size_t>(j) * from.width;
    const uint16_t* bottom = from.levels.data() + static_cast<size_t>(std::min(j + 1, from.height - 1)) * from.width;
    uint16_t* row = to + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(x);
      const double upper = top[x0[i]] + (top[x1[i]] - top[x0[i]]) * fx[i];
      const double lower = bottom[x0[i]] + (bottom[x1[i]] - bottom[x0[i]]) * fx[i];
      // A weighted mean stays within 0..65535, so adding 0.5 to round cannot overflow the 16 bits.
      row[x] = static_cast<uint16_t>(upper + (lower - upper) * fy + 0.5);
    }
  }
}

bool Allocate(DepthPicture& picture, int width, int height) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  try {
    picture.colour.resize(count);
    picture.depth.resize(count);
  } catch (const std::bad_alloc&) {
    // Drops a colour array that was had before the depth array failed; the size is set only once
    // both exist.
    picture = DepthPicture{};
    return false;
  }
  picture.width = width;
  picture.height = height;
  return true;
}

}  // namespace

uint16_t GreyLevel(uint32_t colour) {
  const uint32_t r = colour >> 16 & 255, g = colour >> 8 & 255, b = colour & 255;
  // The weights add up to 256, so white gives 255 and then 255 x 257 = 65535; pure red gives 77 x
  // 257 = 19789.
  return static_cast<uint16_t>(((77 * r + 150 * g + 29 * b + 128) >> 8) * 257);
}

bool GreyFromColour(const uint32_t* pixels, int width, int height, GreyPicture& grey) {
  try {
    grey.levels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  } catch (const std::bad_alloc&) {
    grey = GreyPicture{};
    return false;
  }
  grey.width = width;
  grey.height = height;
  for (size_t i = 0; i < grey.levels.size(); ++i) grey.levels[i] = GreyLevel(pixels[i]);
  return true;
}

std::string CombineDepth(const uint32_t* colour, int width, int height, const GreyPicture& depth, bool nearBlack,
                         DepthPicture& picture) {
  // The size test comes first because SameShape divides by the depth map's height.
  if (depth.width < 1 || depth.height < 1 || !SameShape(width, height, depth.width, depth.height))
    return "its depth map is " + SizeText(depth.width, depth.height) + ", which is not the shape of the " +
           SizeText(width, height) + " picture";
  if (!Allocate(picture, width, height)) return "too large to load";
  std::copy(colour, colour + picture.colour.size(), picture.colour.begin());
  if (depth.width == width && depth.height == height) std::copy(depth.levels.begin(), depth.levels.end(), picture.depth.begin());
  else ScaleBilinear(depth, width, height, picture.depth.data());
  // Inverted after scaling and in the picture's own copy, since the caller's map is const.
  if (nearBlack)
    for (uint16_t& d : picture.depth) d = static_cast<uint16_t>(65535 - d);
  return "";
}

std::string SplitRgbd(const uint32_t* pixels, int width, int height, bool nearBlack, DepthPicture& picture) {
  // A width of 7 gives half = 3: colour from columns 0 to 2, depth from 3 to 5, and column 6 is
  // never read.
  const int half = width / 2;
  if (half < 1) return "too narrow for a colour half and a depth half";
  if (!Allocate(picture, half, height)) return "too large to load";
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * width;
    const size_t at = static_cast<size_t>(y) * half;
    for (int x = 0; x < half; ++x) {
      picture.colour[at + x] = row[x];
      const uint16_t d = GreyLevel(row[half + x]);
      picture.depth[at + x] = nearBlack ? static_cast<uint16_t>(65535 - d) : d;
    }
  }
  return "";
}
