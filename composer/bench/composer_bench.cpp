// The composer's stages against their memory floors (composer/bench/
// stage_timing.h), each floor measured in the same run as its stage, over
// the same frame threads.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "composer/bench/stage_timing.h"
#include "composer/frame_threads.h"

namespace {

// The floor of each stage, as stage_timing.h defines it.
double FloorMs(StageImages& images, StagePass stage) {
  // Measured on the same images as the stage, so both sides of the ratio work on equal sizes.
  const StageFloors floors = MeasureFloors(images, 9);
  if (stage == &StageImages::Resample) return floors.resample;
  // A frame resamples and then renders once, so its floor is the sum of both.
  if (stage == &StageImages::Frame) return floors.resample + floors.render;
  return floors.render;
}

void RunStage(benchmark::State& state, StagePass stage) {
  const FrameThreadsScope pool(static_cast<int>(state.range(2)));
  StageImages images(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const double floor = FloorMs(images, stage);
  (images.*stage)();  // tables sized
  std::vector<double> ms;
  for (auto _ : state) {
    ms.push_back(PassMs(images, stage));
    state.SetIterationTime(ms.back() / 1e3);
  }
  const double median = MedianOf(ms);
  state.counters["stage_ms"] = median;
  state.counters["floor_ms"] = floor;
  state.counters["ratio"] = median / floor;
}

void BM_ResampleViews(benchmark::State& state) { RunStage(state, &StageImages::Resample); }
void BM_RenderStable(benchmark::State& state) { RunStage(state, &StageImages::RenderStable); }
void BM_RenderBeta(benchmark::State& state) { RunStage(state, &StageImages::RenderBeta); }
void BM_Frame(benchmark::State& state) { RunStage(state, &StageImages::Frame); }

// Width, height and frame threads: one, and one per processor.
void Sizes(benchmark::internal::Benchmark* b) {
  for (const auto [width, height] : {std::pair{800, 480}, {1920, 1240}, {3840, 2160}})
    for (int threads : {1, DefaultFrameThreads()}) b->Args({width, height, threads});
  b->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ResampleViews)->Apply(Sizes);
BENCHMARK(BM_RenderStable)->Apply(Sizes);
BENCHMARK(BM_RenderBeta)->Apply(Sizes);
BENCHMARK(BM_Frame)->Apply(Sizes);
