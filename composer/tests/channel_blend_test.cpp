#include "composer/channel_blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// The blend one channel at a time, in scalar doubles: what the vector form
// must give bit for bit.
int ScalarChannel(int a, int b, double t) {
  const double v = a * (1.0 - t) + b * t;
  // NaN and anything outside the int range convert to INT_MIN on x86.
  const int truncated = v > -2147483649.0 && v < 2147483648.0 ? static_cast<int>(v) : INT32_MIN;
  return truncated < 0 ? 0 : (truncated > 255 ? 255 : truncated);
}

int ScalarBlend(int a, int b, double t) {
  int out = 0;
  for (int shift : {16, 8, 0}) out |= ScalarChannel((a >> shift) & 255, (b >> shift) & 255, t) << shift;
  return out;
}

// Weights the renderers meet (fractions of a boundary, 0 and just below 1)
// and the ones odd pitches make (negative, above 1, huge, infinite, NaN).
constexpr double Inf = std::numeric_limits<double>::infinity();
const double Weights[] = {0.0,   0.5,  0.25, 1.0 / 3, 0.665, 0.9999999999999999, 1e-300, 1.0, -1.0, 2.0, 1e10,
                          -1e10, Inf, -Inf, std::numeric_limits<double>::quiet_NaN()};

TEST(BlendChannels, MatchesTheScalarBlendOfEachChannel) {
  std::mt19937 random(7);
  for (double t : Weights) {
    for (int k = 0; k < 2000; ++k) {
      const int a = static_cast<int>(random()), b = static_cast<int>(random());
      ASSERT_EQ(BlendChannels(a, b, t), ScalarBlend(a, b, t)) << std::hex << a << " " << b << " t=" << t;
    }
  }
}

TEST(BlendChannels, FractionsThatLandOnWholeChannelValues) {
  // Sums within an ulp of an integer are where a rounding step of another
  // order, or a fused multiply-add, would truncate differently.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  for (int k = 0; k < 20000; ++k) {
    const int n = static_cast<int>(random() % 256), d = 1 + static_cast<int>(random() % 255);
    const double t = k % 2 ? static_cast<double>(n % d) / d : fraction(random);
    const int a = static_cast<int>(random() & 0xFFFFFF), b = static_cast<int>(random() & 0xFFFFFF);
    ASSERT_EQ(BlendChannels(a, b, t), ScalarBlend(a, b, t)) << std::hex << a << " " << b << " t=" << t;
  }
}

}  // namespace
