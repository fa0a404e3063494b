// The renderers' blend of two colours, channel by channel, in doubles as the
// scalar formula rounds them, with SSE2 (every build of the composer targets
// it: x86-64, and i686 with -msse2 -mfpmath=sse).
#pragma once

#include <emmintrin.h>

// The two weights of a blend, 1 − t and t, each in both lanes of a vector:
// worked out once for the many blends that share them.
struct BlendWeights {
  double keep[2], take[2];
};

inline BlendWeights WeightsOf(double t) {
  const double keep = 1.0 - t;
  return {{keep, keep}, {t, t}};
}

// Per channel trunc(a × (1 − t) + b × t), limited to 0..255, packed 0x00RRGGBB;
// the top bytes of a and b are ignored. The products and the sum are the same
// IEEE double operations as the scalar expression's, so the result is bit for
// bit the same; a sum that is NaN or outside the int range truncates to
// INT_MIN (what the x86 conversion gives) and so to 0.
inline int BlendChannels(int a, int b, const BlendWeights& w) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = _mm_cvtsi32_si128(0x00FFFFFF);
  // Blue, green, red and a cleared top byte, one 32-bit lane each.
  auto lanes = [&](int c) {
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_and_si128(_mm_cvtsi32_si128(c), colour), zero), zero);
  };
  const __m128i ca = lanes(a), cb = lanes(b);
  const __m128d keep = _mm_loadu_pd(w.keep), take = _mm_loadu_pd(w.take);
  auto mix = [&](__m128i x, __m128i y) {
    return _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(x), keep), _mm_mul_pd(_mm_cvtepi32_pd(y), take)));
  };
  const __m128i blueGreen = mix(ca, cb);
  const __m128i redTop = mix(_mm_srli_si128(ca, 8), _mm_srli_si128(cb, 8));
  // Signed saturation to 16 bits keeps the order, unsigned saturation to 8
  // bits then limits to 0..255.
  const __m128i words = _mm_packs_epi32(_mm_unpacklo_epi64(blueGreen, redTop), zero);
  return _mm_cvtsi128_si32(_mm_packus_epi16(words, zero));
}

inline int BlendChannels(int a, int b, double t) { return BlendChannels(a, b, WeightsOf(t)); }
