#include "composer/render.h"
#include "composer/render_testing.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <emmintrin.h>
#include <vector>

#include "composer/channel_blend.h"
#include "composer/control.h"
#include "composer/pixels4.h"
#include "qorlib.h"

namespace {

// Reads the working image at a column computed in 64 bits: anything beyond
// the int range is outside every image and reads as 0.
inline int SampleAt(long long x, int y) {
  if (x < 0 || x > INT_MAX) return 0;
  return QOR_GetPixel(static_cast<int>(x), y);
}

// Where sub-pixel column q of band 0 lands on each of the band's rows: row m
// holds sub-pixel q + m, channel (q + m) mod 3 of pixel (q + m) / 3 (both
// rounded down). Band i's sub-pixels lie 3i further right: i pixels.
struct ColumnTargets {
  int x[3];
  uint32_t mask[3];
};

ColumnTargets TargetsOf(long long q) {
  ColumnTargets t{};
  for (int m = 0; m < 3; ++m) {
    const long long s = q + m;
    const long long x = (s >= 0 ? s : s - 2) / 3;  // rounded down
    const int channel = static_cast<int>(s - 3 * x);
    // A pixel left of the image stays left of it in every band written.
    t.x[m] = static_cast<int>(std::clamp<long long>(x, INT_MIN / 2, INT_MAX));
    t.mask[m] = 0xFFu << (16 - 8 * channel);
  }
  return t;
}

// Writes one colour into the targets moved `dx` pixels right, on the rows of
// `band`, in the current image; the other channels of each pixel stay.
inline void WriteColumn(const ColumnTargets& t, int dx, int colour, int band) {
  for (int m = 0; m < 3; ++m) {
    const int x = t.x[m] + dx;
    if (x < 0) continue;  // left of the image
    const int y = 3 * band + m;
    const uint32_t old = static_cast<uint32_t>(QOR_GetPixel(x, y));
    QOR_SetPixel(x, y, static_cast<int>((old & ~t.mask[m] & 0x00FFFFFFu) | (static_cast<uint32_t>(colour) & t.mask[m])));
  }
}

// Copies n words between two buffers that do not overlap, four at a time;
// the last four overlap the ones before where n is no multiple of four.
inline void CopyWords(uint32_t* to, const uint32_t* from, int n) {
  if (n < 4) {
    for (int k = 0; k < n; ++k) to[k] = from[k];
    return;
  }
  for (int k = 0; k + 4 < n; k += 4) Store4(to + k, Load4(from + k));
  Store4(to + n - 4, Load4(from + n - 4));
}

// A band's three output rows from its row of sub-pixel values t, readable
// from t[-2]: row m's pixel x takes red from t[3x - m], green from
// t[3x + 1 - m] and blue from t[3x + 2 - m]. Each pixel is stored once.
// Four pixels at a time: their twelve values are three loads, which eight
// shuffles split by their place within a pixel (t[3x], t[3x + 1],
// t[3x + 2]); the rows below the top take the last two places one pixel
// later, the previous four's last lane shifted in.
void ComposeBand(const uint32_t* t, const ImageRows& output, int band, int width) {
  uint32_t* const top = output.Row(3 * band);
  uint32_t* const middle = output.Row(3 * band + 1);
  uint32_t* const bottom = output.Row(3 * band + 2);
  const __m128i R = _mm_set1_epi32(0xFF0000), G = _mm_set1_epi32(0x00FF00), B = _mm_set1_epi32(0x0000FF);
  auto load = [](const uint32_t* p) { return _mm_loadu_ps(reinterpret_cast<const float*>(p)); };
  auto store = [](uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
  auto pick = [&](__m128i red, __m128i green, __m128i blue) {
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(red, R), _mm_and_si128(green, G)), _mm_and_si128(blue, B));
  };
  // Places 1 and 2 of pixel -1, in the last lane.
  __m128i before1 = _mm_setr_epi32(0, 0, 0, static_cast<int>(t[-2]));
  __m128i before2 = _mm_setr_epi32(0, 0, 0, static_cast<int>(t[-1]));
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    // a = t0..t3, b = t4..t7, c = t8..t11.
    const uint32_t* p = t + 3 * x;
    const __m128 a = load(p), b = load(p + 4), c = load(p + 8);
    // Place 0: t0 t3 t6 t9; place 1: t1 t4 t7 t10; place 2: t2 t5 t8 t11.
    const __m128i place0 = _mm_castps_si128(
        _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0)));
    const __m128i place1 = _mm_castps_si128(_mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                                           _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)),
                                                           _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i place2 = _mm_castps_si128(_mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                                                           _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)),
                                                           _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i earlier1 = _mm_or_si128(_mm_slli_si128(place1, 4), _mm_srli_si128(before1, 12));
    const __m128i earlier2 = _mm_or_si128(_mm_slli_si128(place2, 4), _mm_srli_si128(before2, 12));
    store(top + x, pick(place0, place1, place2));
    store(middle + x, pick(earlier2, place0, place1));
    store(bottom + x, pick(earlier1, earlier2, place0));
    before1 = place1;
    before2 = place2;
  }
  auto pixel = [&](const uint32_t* q) { return (q[0] & 0xFF0000u) | (q[1] & 0x00FF00u) | (q[2] & 0x0000FFu); };
  for (; x < width; ++x) {
    top[x] = pixel(t + 3 * x);
    middle[x] = pixel(t + 3 * x - 1);
    bottom[x] = pixel(t + 3 * x - 2);
  }
}

// The output image when a fast render may write it whole: 32-bit and of the
// size rendered, with a 32-bit working image.
bool RowsFit(const ComposerState& s) {
  return IsImage32(WorkSlot) && IsImage32(OutputSlot) && QOR_GetImageWidth(OutputSlot) == s.width &&
         QOR_GetImageHeight(OutputSlot) == s.height && s.width >= 1 && s.height >= 3;
}

}  // namespace

void ReplaySelectionPairs(int first, int second, long long pairs) {
  for (long long k = 0; k < std::min(pairs, 4LL); ++k) {
    QOR_SelectImage(first);
    QOR_SelectImage(second);
  }
}

void LeavePenAt(int x, int y) { QOR_SetPixel(x, y, QOR_GetPixel(x, y)); }

int BlendColours(int a, int b, double t) { return BlendChannels(a, b, t); }

void WriteSubpixelColumn(int s, int colour, int band) { WriteColumn(TargetsOf(s), 0, colour, band); }

StableColumns::StableColumns(double pitch, int viewNum, int subpixels, int firstWrittenOffset, int shownSubpixels,
                             long long phase, long long first)
    : P_(pitch / viewNum), B_(P_), R_(pitch), viewNum_(viewNum), subpixels_(subpixels), offset_(firstWrittenOffset),
      shown_(shownSubpixels < 0 ? subpixels : shownSubpixels), phase_(phase), skip_(std::max(0LL, phase + first)),
      v_(viewNum) {}

bool StableColumns::Next(StableColumn& out) {
  if (viewNum_ < 1) return false;
  // The columns before the phase are walked for the lenses' state alone.
  StableColumn skipped;
  while (d_ < skip_)
    if (!Step(skipped)) return false;
  if (!Step(out)) return false;
  out.d = static_cast<int>(out.d - phase_);
  out.R -= static_cast<double>(phase_);
  return true;
}

bool StableColumns::Step(StableColumn& out) {
  if (v_ >= viewNum_) {  // a new lens
    if (d_ >= subpixels_ + phase_) return false;
    if (!firstLens_) R_ = B_;
    firstLens_ = false;
    v_ = 0;
    c_ = 0;
    width_ = static_cast<int>(std::max<long long>(0, TruncToInt(B_) - d_ - 1));
  }
  // Columns whose every sub-pixel lies right of the row change nothing, and
  // neither do the ones after them.
  if (d_ - phase_ + offset_ >= shown_) return false;
  out = StableColumn{static_cast<int>(d_), v_, c_, width_, R_, blend_, f_};
  ++d_;
  blend_ = false;
  const int end = TruncToInt(B_);
  if (d_ < end) {
    ++c_;
  } else {
    ++v_;
    c_ = 0;
    blend_ = true;
    f_ = B_ - end;
    B_ += P_;
    // The stripe widths of a lens follow the same walk: view v's entry is
    // the columns left before its boundary, less one.
    width_ = static_cast<int>(std::max<long long>(0, TruncToInt(B_) - d_ - 1));
  }
  return true;
}

StatusLines StableStatusLines(const ComposerState& s) {
  auto format = [](const char* fmt, auto value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, fmt, value);
    return std::string(buffer);
  };
  return {format("pitch: %f\n", s.pitch.value),
          format("dt: %f\n", s.pitch / s.view_num),
          format("pic_num: %d\n", s.pic_num.value),
          format("view_num: %d\n", s.view_num.value),
          format("gap: %d\n", s.gap),
          format("pos: %d\n", s.pos),
          std::string(s.AA == 1 ? "AA: on\n" : "AA: off\n"),
          std::string(s.lenticularNormal == 1 ? "lenticular: normal\n" : "lenticular: reverse\n")};
}

namespace {

// One column of the lens walk, as every band samples and writes it.
struct Planned {
  long long x0;           // sample column on band 0
  long long subpixel;     // the written sub-pixel column on band 0
  double f;
  bool blend, noSample, gapped;
  // While locked the sample stays inside its view's block: the columns left
  // of the output's start (or right of its end) are the view's edge.
  long long low = LLONG_MIN, high = LLONG_MAX;
};
// Kept from render to render (renders run one at a time, on the worker
// thread), so that a render of an unchanged size allocates nothing.
std::vector<Planned> StablePlan;
std::vector<int> StablePrevious;
std::vector<ColumnTargets> StableTargets;  // where each planned column lands on a band's rows

// Without either image the selections would fail and the reads and writes
// land in whatever image is current: the source, or the other of the two.
bool BothImagesInUse() { return QOR_ImageInUse(WorkSlot) && QOR_ImageInUse(OutputSlot); }

// The stable renderer along rows. Within a band, output sub-pixel c of
// pixel x on row 3i + m shows the last column written to band-relative
// sub-pixel 3(x - i) + c - m, or black: the band's columns go into a row of
// sub-pixel values, from which the band's three rows are composed.
struct StableRows {
  std::vector<int32_t> sampleColumn;  // on band 0; stays outside for every band when it is
  // Stretches of columns that sample neighbouring working columns (a stripe
  // in reverse mode): each is copied whole where it lies inside the row.
  struct Run {
    int32_t first, length, column;  // columns first.., sampling column.. on band 0
  };
  std::vector<Run> runs;
  std::vector<int32_t> target;        // index into a lane's `subpixels`, or -1 when never shown
  std::vector<int32_t> blended, gapped;
  std::vector<BlendWeights> blendWeights;
  // Each thread's own: a band's samples, and its row of sub-pixel values.
  struct Lane {
    std::vector<uint32_t> samples, subpixels;
  };
  Lane lanes[MaxFrameThreads];
};
StableRows Rows;

// False, having written nothing, when no column writes a pixel (the pen then
// stays where the clearing left it): the per-pixel path does it then.
bool RenderStableAlongRows(const ComposerState& s, const std::vector<Planned>& plan, int bands) {
  const int W = s.width, n = static_cast<int>(plan.size());
  const int last = bands - 1;
  int penX = -1, penY = 0;
  for (int p = n - 1; p >= 0 && penX < 0; --p)
    for (int m = 2; m >= 0; --m)
      if (const int x = TargetsOf(plan[p].subpixel).x[m]; x + last >= 0) {
        penX = x + last;
        penY = 3 * last + m;
        break;
      }
  if (penX < 0) return false;

  // Band i reads sub-pixel values from 3 (bands - 1 - i) + 2 on; band-relative
  // sub-pixel q is at q + offset.
  const int offset = 3 * bands + 2;
  StableRows& r = Rows;
  r.sampleColumn.resize(static_cast<size_t>(n));
  r.target.resize(static_cast<size_t>(n));
  r.blended.clear();
  r.gapped.clear();
  r.blendWeights.clear();
  const long long lowest = -3LL * bands, highest = QOR_GetImageWidth(WorkSlot);
  bool inOrder = true;  // targets follow the columns one by one
  for (int p = 0; p < n; ++p) {
    const Planned& c = plan[p];
    r.sampleColumn[p] = static_cast<int32_t>(c.noSample ? lowest : std::clamp(c.x0, lowest, highest));
    const long long q = c.subpixel + offset;
    r.target[p] = q >= 0 && q < offset + 3LL * W ? static_cast<int32_t>(q) : -1;
    inOrder = inOrder && r.target[p] == r.target[0] + p;
    if (c.blend) {
      r.blended.push_back(p);
      r.blendWeights.push_back(WeightsOf(c.f));
    }
    if (c.gapped) r.gapped.push_back(p);
  }
  r.runs.clear();
  for (int p = 0; p < n; ++p) {
    if (p > 0 && r.sampleColumn[p] == r.sampleColumn[p - 1] + 1) ++r.runs.back().length;
    else r.runs.push_back({p, 1, r.sampleColumn[p]});
  }
  const bool byRuns = n >= 4 * static_cast<int>(r.runs.size());  // long enough to be worth it
  inOrder = inOrder && r.target[0] >= 0 && r.target[n - 1] >= 0;
  const size_t rowValues = static_cast<size_t>(offset) + 3 * static_cast<size_t>(W);
  const ImageRows work = RowsOf(WorkSlot), output = RowsOf(OutputSlot);

  // Bands are independent: each reads its own working row and writes its
  // own three output rows, so the frame's threads take whole bands.
  auto renderBands = [&](int firstBand, int endBand, int lane) {
    StableRows::Lane& own = r.lanes[lane];
    // Sub-pixels no column targets stay black in every band.
    own.subpixels.assign(rowValues, 0);
    if (!inOrder) own.samples.resize(static_cast<size_t>(n));
    for (int i = firstBand; i < endBand; ++i) {
      const uint32_t* const inRow = 3 * i < work.height ? work.Row(3 * i) : nullptr;
      const uint32_t inWidth = inRow ? static_cast<uint32_t>(work.width) : 0;
      uint32_t* out = inOrder ? own.subpixels.data() + r.target[0] : own.samples.data();
      auto sampleOne = [&](int p) {
        const uint32_t x = static_cast<uint32_t>(r.sampleColumn[p] + 3 * i);
        out[p] = x < inWidth ? inRow[x] : 0;
      };
      if (byRuns) {
        // A column left of the row wraps round to beyond its end.
        const uint32_t shift = 3 * static_cast<uint32_t>(i);
        for (const StableRows::Run& run : r.runs) {
          const uint32_t x = static_cast<uint32_t>(run.column) + shift, length = static_cast<uint32_t>(run.length);
          if (length <= inWidth && x <= inWidth - length) CopyWords(out + run.first, inRow + x, run.length);
          else for (int q = run.first; q < run.first + run.length; ++q) sampleOne(q);
        }
      } else {
        for (int p = 0; p < n; ++p) sampleOne(p);
      }
      // A blended column mixes its sample with the one before it, unblended:
      // from the right, so that each still finds that one as it was read.
      for (int k = static_cast<int>(r.blended.size()) - 1; k >= 0; --k) {
        const int p = r.blended[k];
        out[p] = static_cast<uint32_t>(
            BlendChannels(static_cast<int>(out[p]), p > 0 ? static_cast<int>(out[p - 1]) : 0, r.blendWeights[k]));
      }
      for (int p : r.gapped) out[p] = 0;
      if (!inOrder)
        for (int p = 0; p < n; ++p)
          if (r.target[p] >= 0) own.subpixels[r.target[p]] = out[p];
      ComposeBand(own.subpixels.data() + offset - 3 * i, output, i, W);
    }
  };
  ShareRows(bands, 1, renderBands);
  for (int y = 3 * bands; y < s.height; ++y) std::fill(output.Row(y), output.Row(y) + output.width, 0u);

  // What the clearing and the per-pixel path's selections and writes leave.
  QOR_SelectImage(OutputSlot);
  ReplaySelectionPairs(WorkSlot, OutputSlot, static_cast<long long>(bands) * n);
  LeavePenAt(penX, penY);
  return true;
}

}  // namespace

void RenderStable(const ComposerState& s, int workWidth) {
  if (s.view_num < 1 || s.pic_num < 1 || !BothImagesInUse()) return;
  const long long VW = workWidth / s.pic_num;
  const int W = s.width, bands = std::max(0, s.height / 3);
  const int subpixels = W > 0 ? 3 * W : 0;

  std::vector<Planned>& plan = StablePlan;
  plan.clear();
  const int half = s.view_num / 2;
  const bool normal = s.lenticularNormal == 1;
  // Locked, the grid is the screen's from its lower-left corner, and every
  // sub-pixel of the output is written: the walk begins left of the last
  // band's first sub-pixel, one column early for its blend.
  const bool locked = s.lockToScreen == 1;
  const long long phase = locked ? LockedSlantColumn(s) + half : 0;
  const long long first = locked ? -(3LL * std::max(0, bands - 1) + 2) - half - 1 : 0;
  StableColumns columns(s.pitch, s.view_num, subpixels, half + std::min(0, s.pos), 3 * QOR_GetImageWidth(OutputSlot),
                        phase, first);
  StableColumn col;
  while (columns.Next(col)) {
    Planned p{};
    p.blend = col.blend && s.AA == 1;
    p.f = col.f;
    if (normal) {
      p.noSample = col.width == 0;
      const double scale = p.noSample ? 0.0 : s.pitch / col.width;
      p.x0 = static_cast<long long>(TruncToInt(col.R)) - TruncToInt(col.c * scale) + col.v * VW;
    } else {
      p.x0 = col.d + col.v * VW;
    }
    p.gapped = col.c < s.gap;
    p.subpixel = static_cast<long long>(half) + col.d + (col.v != 0 ? s.pos : 0);
    if (locked) {
      p.low = col.v * VW;
      p.high = p.low + VW - 1;
    }
    plan.push_back(p);
  }
  if (!locked && bands >= 1 && RowsFit(s) && RenderStableAlongRows(s, plan, bands)) return;

  QOR_SelectImage(OutputSlot);
  FillBox(0, 0, QOR_GetImageWidth(OutputSlot), QOR_GetImageHeight(OutputSlot), 0, 0);
  std::vector<int>& previous = StablePrevious;
  previous.assign(static_cast<size_t>(bands), 0);
  std::vector<ColumnTargets>& targets = StableTargets;
  targets.clear();
  for (const Planned& p : plan) targets.push_back(TargetsOf(p.subpixel));
  auto sampleAndWrite = [&](const Planned& p, int i) {
    QOR_SelectImage(WorkSlot);
    const int sample = p.noSample ? 0 : SampleAt(std::clamp(p.x0 + 3 * i, p.low, p.high), 3 * i);
    int out = p.blend ? BlendChannels(sample, previous[i], p.f) : sample;
    previous[i] = sample;
    if (p.gapped) out = 0;
    QOR_SelectImage(OutputSlot);
    WriteColumn(targets[&p - plan.data()], i, out, i);
  };
  // A band reads only the working image, depends only on its own earlier
  // samples and writes only its own three rows: band after band gives the
  // same pixels, selections and last write as column after column.
  for (int i = 0; i < bands; ++i)
    for (const Planned& p : plan) sampleAndWrite(p, i);
}

namespace {

struct BetaTables {
  std::vector<int> viewIndex;
  std::vector<unsigned char> isBoundary;
  std::vector<double> boundaryFraction;
  std::vector<uint32_t> X, Y, Z;
  // Along rows: each position's view block as a working column, and the
  // boundaries of the band's positions.
  std::vector<uint32_t> viewColumn;
  std::vector<int> runStart;  // where viewColumn changes, and N
  std::vector<int> boundaries;
  std::vector<BlendWeights> boundaryWeights;
  std::vector<uint32_t> samples[MaxFrameThreads];  // each thread's own
};
BetaTables Beta;

// The Beta renderer along rows. Sub-pixel c of pixel x on row 3i + m shows
// channel c of the band's sample at position 3x + c - m (black before 0):
// the band's samples go into one row, from which its three rows are composed.
void RenderBetaAlongRows(const ComposerState& s, int bands) {
  BetaTables& t = Beta;
  const int W = s.width, subpixels = 3 * W, N = static_cast<int>(t.viewIndex.size());
  const ImageRows work = RowsOf(WorkSlot), output = RowsOf(OutputSlot);
  const uint32_t inWidth = static_cast<uint32_t>(work.width);
  // A view's block at or beyond the working image's end stays beyond it for
  // every position of a band.
  t.viewColumn.resize(static_cast<size_t>(N));
  t.runStart.clear();
  for (int j = 0; j < N; ++j) {
    t.viewColumn[j] = static_cast<uint32_t>(std::min<long long>(3LL * t.viewIndex[j] * W, inWidth));
    if (j == 0 || t.viewColumn[j] != t.viewColumn[j - 1]) t.runStart.push_back(j);
  }
  t.runStart.push_back(N);  // the end of the last
  // A boundary at the band's last position blends into the next band.
  t.boundaries.clear();
  t.boundaryWeights.clear();
  for (int l = 0; l + 1 < subpixels; ++l)
    if (t.isBoundary[l]) {
      t.boundaries.push_back(l);
      t.boundaryWeights.push_back(WeightsOf(t.boundaryFraction[l]));
    }

  // Band i's samples before any blend, at positions first .. end - 1.
  auto sample = [&](int i, uint32_t* S, int first, int end) {
    const uint32_t* views = t.viewColumn.data() + 3 * (bands - i);
    const uint32_t* const in = 3 * i < work.height ? work.Row(3 * i) : nullptr;
    const uint32_t width = in ? inWidth : 0;
    // Positions of one view block read neighbouring working columns: each
    // stretch is copied whole where it lies inside the row.
    const int base = 3 * (bands - i);
    size_t k = static_cast<size_t>(std::upper_bound(t.runStart.begin(), t.runStart.end(), base + first) -
                                   t.runStart.begin()) - 1;
    for (int l = first; l < end; ++k) {
      const int stop = std::min(t.runStart[k + 1] - base, end);
      const uint32_t x = static_cast<uint32_t>(l) + views[l];
      if (x + static_cast<uint64_t>(stop - l) <= width) {
        CopyWords(S + l, in + x, stop - l);
      } else {
        for (int q = l; q < stop; ++q) {
          const uint32_t xq = static_cast<uint32_t>(q) + views[q];
          S[q] = xq < width ? in[xq] : 0;
        }
      }
      l = stop;
    }
  };

  // Only a boundary at the last position carries a blend from one band into
  // the next: its sample as it came out, after the blends of the boundaries
  // just before it. When every position but the last is such a boundary,
  // each band's carry depends on all the bands before it, and one thread
  // takes them in order.
  const bool carries = t.isBoundary[subpixels - 1] != 0;
  const double carriedFraction = t.boundaryFraction[subpixels - 1];
  int chain = subpixels - 1;
  while (chain > 0 && t.isBoundary[chain - 1]) --chain;
  const bool dependsOnEveryBand = carries && chain == 0;
  // What band i leaves at its last position, from its own samples alone
  // (chain > 0), into S.
  auto lastOf = [&](int i, uint32_t* S) {
    sample(i, S, chain, subpixels);
    uint32_t v = S[chain];
    for (int l = chain + 1; l < subpixels; ++l)
      v = static_cast<uint32_t>(BlendChannels(static_cast<int>(S[l]), static_cast<int>(v), t.boundaryFraction[l - 1]));
    return v;
  };

  auto renderBands = [&](int firstBand, int endBand, int lane) {
    // Two black samples before position 0, for the rows below the band's top.
    std::vector<uint32_t>& own = t.samples[lane];
    own.assign(static_cast<size_t>(subpixels) + 2, 0);
    uint32_t* S = own.data() + 2;
    bool pending = carries && firstBand > 0;
    int saved = pending ? static_cast<int>(lastOf(firstBand - 1, S)) : 0;
    for (int i = firstBand; i < endBand; ++i) {
      sample(i, S, 0, subpixels);
      // Each sample after a boundary is blended with the one before it as
      // that one came out: from the left.
      if (pending) S[0] = static_cast<uint32_t>(BlendChannels(static_cast<int>(S[0]), saved, carriedFraction));
      for (size_t j = 0; j < t.boundaries.size(); ++j) {
        const int b = t.boundaries[j];
        S[b + 1] = static_cast<uint32_t>(BlendChannels(static_cast<int>(S[b + 1]), static_cast<int>(S[b]), t.boundaryWeights[j]));
      }
      pending = carries;
      saved = static_cast<int>(S[subpixels - 1]);
      ComposeBand(S, output, i, W);
    }
  };
  if (dependsOnEveryBand) renderBands(0, bands, 0);
  else ShareRows(bands, 1, renderBands);

  // What the per-pixel path's selections and writes leave: per band, the
  // working image for every position, then the output image.
  const int replayed = std::min(bands, 4);
  if (bands > replayed) QOR_SelectImage(OutputSlot);
  for (int i = 0; i < replayed; ++i) {
    for (int l = 0; l < std::min(subpixels, 9); ++l) QOR_SelectImage(WorkSlot);
    QOR_SelectImage(OutputSlot);
  }
  LeavePenAt(W - 1, 3 * bands - 1);
}

}  // namespace

BetaViewTable LastBetaViewTable() {
  return {Beta.viewIndex.data(), Beta.isBoundary.data(), Beta.boundaryFraction.data(),
          static_cast<int>(Beta.viewIndex.size())};
}

void RenderBeta(const ComposerState& s) {
  if (s.view_num < 1 || !BothImagesInUse()) return;
  const double P = s.pitch / s.view_num;
  const int W = std::max<int>(0, s.width), H = std::max<int>(0, s.height);
  const int N = H + 3 * W;
  BetaTables& t = Beta;
  t.viewIndex.assign(static_cast<size_t>(N), 0);
  t.isBoundary.assign(static_cast<size_t>(N), 0);
  t.boundaryFraction.assign(static_cast<size_t>(N), 0.0);

  double b = P;
  int k = 0;
  // Locked, position j of the table is position j + phase of the walk,
  // which begins at the screen's lower-left corner: sub-pixel q of row y
  // takes position 3 * bands + q - y.
  const bool locked = s.lockToScreen == 1;
  const long long phase = locked ? LockedSlantColumn(s) - 3LL * (H / 3) : 0;
  for (long long j = 0; j < N + phase; ++j) {
    const long long at = j - phase;
    if (at >= 0) t.viewIndex[at] = k;
    const int end = TruncToInt(b);
    if (j >= end) {  // the boundary position still belongs to the earlier view
      if (at >= 0) {
        t.isBoundary[at] = 1;
        t.boundaryFraction[at] = b - end;
      }
      b += P;
      if (++k == s.view_num) k = 0;
    }
  }

  const int bands = H / 3;
  if (!locked && bands >= 1 && RowsFit(s)) {
    RenderBetaAlongRows(s, bands);
    return;
  }
  const int subpixels = 3 * W;
  // Y[0], Z[0] and Z[1] are written only while locked; else they stay 0.
  t.X.assign(static_cast<size_t>(subpixels) + 3, 0);
  t.Y.assign(static_cast<size_t>(subpixels) + 3, 0);
  t.Z.assign(static_cast<size_t>(subpixels) + 3, 0);
  uint32_t* X = t.X.data();
  uint32_t* Y = t.Y.data();
  uint32_t* Z = t.Z.data();

  bool pending = false;
  int saved = 0;
  double savedFraction = 0;
  for (int i = 0; i < bands; ++i) {
    const int* views = t.viewIndex.data() + 3 * (bands - i);
    // Locked, the blends follow the slanted table as the views do, and each
    // band begins left of the output for the rows below its top.
    const int marksFrom = locked ? 3 * (bands - i) : 0;
    const unsigned char* marks = t.isBoundary.data() + marksFrom;
    const double* fractions = t.boundaryFraction.data() + marksFrom;
    const int row = 3 * i;
    auto take = [&](int l) {
      QOR_SelectImage(WorkSlot);
      int sample = SampleAt((locked ? std::max(l, 0) : l) + 3LL * views[l] * W, row);
      if (pending) {
        sample = BlendChannels(sample, saved, savedFraction);
        pending = false;
      }
      if (marks[l]) {
        pending = true;
        savedFraction = fractions[l];
        saved = sample;
      }
      return static_cast<uint32_t>(sample);
    };
    if (locked) {
      pending = false;
      take(-3);  // for its blend alone
      const uint32_t s2 = take(-2), s1 = take(-1);
      Z[0] = s2 & 0xFF0000u;
      Y[0] = s1 & 0xFF0000u;
      Z[1] = s1 & 0x00FF00u;
    }
    // Sub-pixel l of the top row takes channel l mod 3 of its sample; the
    // rows below take the next channels one sub-pixel further right.
    for (int l = 0; l < subpixels; l += 3) {
      const uint32_t s0 = take(l), s1 = take(l + 1), s2 = take(l + 2);
      X[l] = s0 & 0xFF0000u;
      Y[l + 1] = s0 & 0x00FF00u;
      Z[l + 2] = s0 & 0x0000FFu;
      X[l + 1] = s1 & 0x00FF00u;
      Y[l + 2] = s1 & 0x0000FFu;
      Z[l + 3] = s1 & 0xFF0000u;
      X[l + 2] = s2 & 0x0000FFu;
      Y[l + 3] = s2 & 0xFF0000u;
      Z[l + 4] = s2 & 0x00FF00u;
    }
    QOR_SelectImage(OutputSlot);
    for (int m = 0; m < W; ++m) {
      QOR_SetPixel(m, row, static_cast<int>(X[3 * m] | X[3 * m + 1] | X[3 * m + 2]));
      QOR_SetPixel(m, row + 1, static_cast<int>(Y[3 * m] | Y[3 * m + 1] | Y[3 * m + 2]));
      QOR_SetPixel(m, row + 2, static_cast<int>(Z[3 * m] | Z[3 * m + 1] | Z[3 * m + 2]));
    }
  }
}
