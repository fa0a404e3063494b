/*
 * Sets up a source, a working and an output image in the three windowless slots, runs the
 * composer's stages on them, and times those stages beside plain memory passes over as many bytes.
 * The passes read the real images but write to scratch buffers, so the stages' data stays
 * unchanged between rounds. PassMs times a pass, MedianOf reduces the repeats, FloorsOf picks the
 * floors from the medians, and FormatStageTable turns the results into text. The slots are shared
 * state: creating or destroying one StageImages detaches the images of another, so only one may be
 * in use at a time.
 */
#include "composer/bench/stage_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "composer/frame_threads.h"
#include "composer/render.h"
#include "composer/resample.h"
#include "qorlib.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Tells the compiler that the bytes behind p are read and written here, so
// that no pass is left out as writing what nothing reads.
inline void TouchMemory(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

// Runs before the constructor attaches its own images, and in the destructor before the vectors
// are freed, so that no slot is left pointing at released memory.
void FreeStageSlots() {
  for (int slot : {SourceSlot, WorkSlot, OutputSlot}) QOR_DetachImageBuffer(slot);
}

}  // namespace

StageImages::StageImages(int width, int height) {
  FreeStageSlots();
  s_.width = width;
  s_.height = height;
  // Integer division rounds down: an output width of 800 gives views of 1066 pixels, 1920 gives
  // 2560.
  s_.sourceViewWidth = width * 4 / 3;
  s_.sourceHeight = height;
  // Listed in slot order, since the loop uses the index as the slot number. With pic_num 2 at 1920
  // x 1240 the images are 5120, 11520 and 1920 pixels wide.
  const int sizes[3][2] = {{s_.pic_num * s_.sourceViewWidth, height}, {3 * s_.pic_num * width, height}, {width, height}};
  for (int slot = 0; slot < 3; ++slot) {
    pixels_[slot].assign(static_cast<size_t>(sizes[slot][0]) * sizes[slot][1], 0);
    QOR_AttachImageBuffer(slot, 32, sizes[slot][0], sizes[slot][1], pixels_[slot].data());
  }
  // The pixels vary from one to the next, and the mask keeps their top byte 0.
  for (size_t i = 0; i < pixels_[SourceSlot].size(); ++i)
    pixels_[SourceSlot][i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  // Filling the scratch buffers here also touches their memory, so that the first floor pass does
  // not pay for it.
  scratchWork_.assign(pixels_[WorkSlot].size(), 1);
  scratchOutput_.assign(pixels_[OutputSlot].size(), 1);
  // The renders read the working image, so it must be filled even when a caller times a render
  // without resampling first.
  Resample();
}

StageImages::~StageImages() { FreeStageSlots(); }

void StageImages::Resample() {
  ResampleViews(s_);
  TouchMemory(pixels_[WorkSlot].data());
}

// The leading :: reaches the composer's free function; without it the name would find this member,
// which takes no arguments.
void StageImages::RenderStable() {
  ::RenderStable(s_, QOR_GetImageWidth(WorkSlot));
  TouchMemory(pixels_[OutputSlot].data());
}

void StageImages::RenderBeta() {
  ::RenderBeta(s_);
  TouchMemory(pixels_[OutputSlot].data());
}

void StageImages::Frame() {
  Resample();
  RenderStable();
}

namespace {

// The sum may wrap; it exists only to make each word's read necessary.
inline uint32_t SumOf(const uint32_t* p, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum += p[i];
  return sum;
}

// Writes a row of words that depend on `seed`, so that the reads before it
// are needed; with `stream`, past the caches from the first 16-byte boundary.
inline void WriteRow(uint32_t* out, size_t n, uint32_t seed, bool stream) {
  // x runs on through all the loops. Streaming stores need 16-byte aligned addresses: with out 8
  // bytes past a boundary and n = 11, two words go singly, eight as vectors and one in the last
  // loop.
  size_t x = 0;
#if defined(__SSE2__)
  if (stream) {
    for (; x < n && (reinterpret_cast<uintptr_t>(out + x) & 15) != 0; ++x) out[x] = seed + static_cast<uint32_t>(x);
    // The lanes continue the scalar sequence: after two single words they hold seed + 2 to seed +
    // 5.
    __m128i v = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(seed + x)), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i four = _mm_set1_epi32(4);
    for (; x + 4 <= n; x += 4) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), v);
      v = _mm_add_epi32(v, four);
    }
  }
#endif
  // Writes the whole row when stream is false or SSE2 is absent; without SSE2 both variants of a
  // pass are the same.
  for (; x < n; ++x) out[x] = seed + static_cast<uint32_t>(x);
}

inline void EndStreaming(bool stream) {
#if defined(__SSE2__)
  if (stream) _mm_sfence();
#endif
}

}  // namespace

// Working row j takes source row j × sourceHeight / height, as resampling does.
void StageImages::ReadSourceWriteWork() { SourceToWork(false); }
void StageImages::ReadSourceStreamWork() { SourceToWork(true); }

// Each floor is spread over the frame's threads as the stages are: whole
// rows (bands of three for a render) to each.
void StageImages::SourceToWork(bool stream) {
  const uint32_t* source = pixels_[SourceSlot].data();
  uint32_t* work = scratchWork_.data();
  const size_t sourceRow = pixels_[SourceSlot].size() / s_.sourceHeight;
  const size_t workRow = scratchWork_.size() / s_.height;
  ShareRows(s_.height, 1, [&](int first, int end, int) {
    for (int j = first; j < end; ++j) {
      const size_t row = static_cast<size_t>(j) * s_.sourceHeight / s_.height;
      WriteRow(work + j * workRow, workRow, SumOf(source + row * sourceRow, sourceRow), stream);
    }
    // Streaming stores are weakly ordered and a fence covers only its own thread, so each share
    // ends with one, inside the timed pass.
    EndStreaming(stream);
  });
  TouchMemory(work);
}

// Band i's three output rows come from working row 3i; rows below the last
// whole band are written too.
void StageImages::ReadWorkWriteOutput() { WorkToOutput(false); }
void StageImages::ReadWorkStreamOutput() { WorkToOutput(true); }

void StageImages::WorkToOutput(bool stream) {
  const uint32_t* work = pixels_[WorkSlot].data();
  uint32_t* out = scratchOutput_.data();
  const size_t workRow = pixels_[WorkSlot].size() / s_.height, outRow = scratchOutput_.size() / s_.height;
  // Shares in bands of three keep a band's sum with the rows that use it. At height 1240, row 1239
  // begins no whole band (1239 + 3 > 1240), so it reads nothing and is written with the sum at
  // hand.
  ShareRows(s_.height, 3, [&](int first, int end, int) {
    uint32_t sum = 0;
    for (int y = first; y < end; ++y) {
      if (y % 3 == 0 && y + 3 <= s_.height) sum = SumOf(work + y * workRow, workRow);
      WriteRow(out + y * outRow, outRow, sum, stream);
    }
    EndStreaming(stream);
  });
  TouchMemory(out);
}

namespace {

void SharedMemset(std::vector<uint32_t>& buffer, int rows) {
  const size_t row = buffer.size() / rows;
  ShareRows(rows, 1, [&](int first, int end, int) {
    std::memset(buffer.data() + first * row, 0x5A, (end - first) * row * 4);
  });
  TouchMemory(buffer.data());
}

}  // namespace

void StageImages::MemsetWork() { SharedMemset(scratchWork_, s_.height); }
void StageImages::MemsetOutput() { SharedMemset(scratchOutput_, s_.height); }

double PassMs(StageImages& images, StagePass pass) {
  const auto t0 = std::chrono::steady_clock::now();
  (images.*pass)();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Takes a copy because sorting reorders it. An even count gives the upper middle value, so 1, 2,
// 3, 4 gives 3; an empty list gives 0.
double MedianOf(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms.empty() ? 0.0 : ms[ms.size() / 2];
}

namespace {

// The passes behind the floors, in the order FloorsOf reads their medians.
constexpr StagePass FloorPasses[] = {&StageImages::ReadSourceWriteWork, &StageImages::ReadSourceStreamWork,
                                     &StageImages::ReadWorkWriteOutput, &StageImages::ReadWorkStreamOutput,
                                     &StageImages::MemsetWork,          &StageImages::MemsetOutput};
constexpr int FloorPassCount = sizeof FloorPasses / sizeof FloorPasses[0];

StageFloors FloorsOf(const double* median) {
  return {std::min(median[0], median[1]), std::min(median[2], median[3]), median[4], median[5]};
}

}  // namespace

// Needs at least one pass: with none the floors are 0 and a ratio over them is not finite.
StageFloors MeasureFloors(StageImages& images, int passes) {
  std::vector<double> ms[FloorPassCount];
  for (int i = 0; i < passes; ++i)
    for (int k = 0; k < FloorPassCount; ++k) ms[k].push_back(PassMs(images, FloorPasses[k]));
  double median[FloorPassCount];
  for (int k = 0; k < FloorPassCount; ++k) median[k] = MedianOf(ms[k]);
  return FloorsOf(median);
}

SizeTimes TimeStages(int width, int height, int passes, int threads) {
  // Declared before the images, so the pool already serves the resampling in their constructor and
  // outlives them.
  const FrameThreadsScope pool(threads);
  StageImages images(width, height);
  constexpr StagePass Stages[] = {&StageImages::Resample, &StageImages::RenderStable, &StageImages::RenderBeta,
                                  &StageImages::Frame};
  constexpr int StageCount = sizeof Stages / sizeof Stages[0];
  std::vector<double> ms[FloorPassCount + StageCount];
  // Numbers floors and stages as one sequence: 0 to 5 are the floor passes, and 7 gives Stages[1],
  // the stable render.
  auto passOf = [&](int k) { return k < FloorPassCount ? FloorPasses[k] : Stages[k - FloorPassCount]; };
  for (int k = 0; k < FloorPassCount + StageCount; ++k) (images.*passOf(k))();  // warm: buffers touched, tables sized
  for (int i = 0; i < passes; ++i)
    for (int k = 0; k < FloorPassCount + StageCount; ++k) ms[k].push_back(PassMs(images, passOf(k)));
  double median[FloorPassCount + StageCount];
  for (int k = 0; k < FloorPassCount + StageCount; ++k) median[k] = MedianOf(ms[k]);
  const StageFloors f = FloorsOf(median);
  const double* stage = median + FloorPassCount;
  // The frame must stay last, because FormatStageTable takes its closing line from stages.back().
  return {width, height, FrameThreadCount(),
          {{"resample", stage[0], f.resample, 1.5, f.resampleWriteOnly},
           {"stable", stage[1], f.render, 1.5, f.renderWriteOnly},
           {"Beta", stage[2], f.render, 1.5, f.renderWriteOnly},
           {"frame", stage[3], f.resample + f.render, 1.5, f.resampleWriteOnly + f.renderWriteOnly}}};
}

std::string FormatStageTable(const std::vector<SizeTimes>& sizes, const char* build) {
  std::string out;
  char line[200];
  std::snprintf(line, sizeof line,
                "composer stages, %s (medians; each floor spread over the stage's threads)\n", build);
  out += line;
  std::snprintf(line, sizeof line, "%-10s %7s %-9s %9s %9s %7s %7s %12s %7s\n", "size", "threads", "stage", "time ms",
                "floor ms", "ratio", "target", "write-only", "ratio");
  out += line;
  for (const SizeTimes& size : sizes) {
    char name[32];
    std::snprintf(name, sizeof name, "%dx%d", size.width, size.height);
    for (const StageTime& t : size.stages) {
      // A stage of 6 ms over a floor of 3 ms has ratio 2.00, beyond a target of 1.50, and its line
      // ends in "over".
      std::snprintf(line, sizeof line, "%-10s %7d %-9s %9.2f %9.2f %7.2f %7.2f %12.2f %7.2f%s\n", name, size.threads,
                    t.stage, t.ms, t.floorMs, t.ratio(), t.target, t.writeOnlyMs, t.ms / t.writeOnlyMs,
                    t.ratio() <= t.target ? "" : "  over");
      out += line;
    }
  }
  // back() needs an element, so an empty list yields the two heading lines alone.
  if (!sizes.empty()) {
    const SizeTimes& last = sizes.back();
    const StageTime& frame = last.stages.back();
    std::snprintf(line, sizeof line,
                  "frame %dx%d (%s, %d threads): %.2f ms, floor %.2f ms, ratio %.2f (write-only floor %.2f ms)\n",
                  last.width, last.height, build, last.threads, frame.ms, frame.floorMs, frame.ratio(),
                  frame.writeOnlyMs);
    out += line;
  }
  return out;
}
