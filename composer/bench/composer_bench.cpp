// Resampling and the two renderers against a floor measured in the same run:
// a plain store loop over the bytes the stage must write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "composer/composer_state.h"
#include "composer/render.h"
#include "composer/resample.h"
#include "image/slot_table.h"
#include "qorlib.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Images {
  std::vector<uint32_t> pixels[3];
  ComposerState s;

  Images(int w, int h) {
    ResetImageSlotTable();
    s.width = w;
    s.height = h;
    s.sourceViewWidth = w * 4 / 3;  // a stereo pair a little narrower than the output
    s.sourceHeight = h;
    Make(SourceSlot, 2 * s.sourceViewWidth, h);
    for (size_t i = 0; i < pixels[SourceSlot].size(); ++i)
      pixels[SourceSlot][i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    Make(WorkSlot, 3 * s.pic_num * w, h);
    Make(OutputSlot, w, h);
    ResampleViews(s);
  }
  ~Images() { ResetImageSlotTable(); }
  void Make(int slot, int w, int h) {
    pixels[slot].assign(static_cast<size_t>(w) * h, 0);
    AttachSlotBuffer(slot, 32, w, h, pixels[slot].data());
  }
};

// The floor: best of a few passes of a plain store loop, one store per byte
// the stage must write, over an already touched buffer (the stages write into
// existing images). Kept scalar so that it measures a plain loop rather than
// the vector unit; the vectorised word loop is reported beside it.
__attribute__((noinline, optimize("no-tree-vectorize"))) void StoreBytes(uint8_t* p, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(i);
}
__attribute__((noinline)) void StoreWords(uint32_t* p, size_t words) {
  for (size_t i = 0; i < words; ++i) p[i] = static_cast<uint32_t>(i);
}

template <typename Loop>
double BestSeconds(Loop loop) {
  double best = 1e9;
  for (int pass = 0; pass < 7; ++pass) {
    const auto t0 = Clock::now();
    loop();
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

template <typename Stage>
void RunStage(benchmark::State& state, size_t floorWords, Stage stage) {
  std::vector<uint32_t> buffer(floorWords, 1);
  const double floor = BestSeconds([&] { StoreBytes(reinterpret_cast<uint8_t*>(buffer.data()), 4 * floorWords); });
  const double vectorFloor = BestSeconds([&] { StoreWords(buffer.data(), floorWords); });
  double total = 0;
  double best = 1e9;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    stage();
    benchmark::ClobberMemory();
    const double t = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(t);
    total += t;
    best = std::min(best, t);
  }
  const double mean = total / static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["stage_ms"] = mean * 1e3;
  state.counters["best_ms"] = best * 1e3;
  state.counters["ratio"] = mean / floor;
  state.counters["vector_floor_ms"] = vectorFloor * 1e3;
  state.counters["vector_ratio"] = mean / vectorFloor;
}

void BM_ResampleViews(benchmark::State& state) {
  Images images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const ComposerState& s = images.s;
  RunStage(state, static_cast<size_t>(3) * s.pic_num * s.width * s.height,
           [&] { ResampleViews(s); });
}

void BM_RenderStable(benchmark::State& state) {
  Images images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const ComposerState& s = images.s;
  RunStage(state, static_cast<size_t>(s.width) * s.height,
           [&] { RenderStable(s, ImageSlots[WorkSlot].width); });
}

void BM_RenderBeta(benchmark::State& state) {
  Images images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const ComposerState& s = images.s;
  RunStage(state, static_cast<size_t>(s.width) * s.height, [&] { RenderBeta(s); });
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({800, 480})->Args({1920, 1240})->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ResampleViews)->Apply(Sizes);
BENCHMARK(BM_RenderStable)->Apply(Sizes);
BENCHMARK(BM_RenderBeta)->Apply(Sizes);
