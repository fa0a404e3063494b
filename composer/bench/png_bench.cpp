// The framework's PNG encoder on the composer's own output (the sample pair
// at 1920 x 1240, rendered with the defaults) under each row filter and level,
// against the floor of moving the same bytes: one copy of the RGB rows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "composer/native/picture_files.h"
#include "composer/render.h"
#include "composer/windowless_render.h"
#include "qorlib.h"

namespace {

// The render of the sample pair at 1920 x 1240 with the composer's
// defaults, kept for every benchmark of the run.
const std::vector<uint32_t>& Output(int& width, int& height) {
  static std::vector<uint32_t> pixels;
  width = 1920;
  height = 1240;
  if (pixels.empty()) {
    static PicturePixels source;
    if (ReadPicture(QOR_SOURCE_DIR "/samples/stereo_pair.png", source) != "") return pixels;
    QOR_AttachImageBuffer(SourceSlot, 32, source.width, source.height, source.pixels.data());
    ComposerState start;
    start.width.Start(width);
    start.height.Start(height);
    if (RenderWithoutWindows(start) != WindowlessDone) return pixels;
    const ImageRows v = RowsOf(OutputSlot);
    pixels.assign(v.bits, v.bits + static_cast<size_t>(width) * height);
    ReleaseWindowlessRender();
    QOR_DetachImageBuffer(SourceSlot);
  }
  return pixels;
}

void BM_PngFloor(benchmark::State& state) {
  int width = 0, height = 0;
  const std::vector<uint32_t>& pixels = Output(width, height);
  if (pixels.empty()) state.SkipWithError("the sample pair did not render");
  std::vector<uint8_t> rows(static_cast<size_t>(3 * width + 1) * height + 1), copy(rows.size());
  for (size_t i = 0; i < pixels.size(); ++i) std::memcpy(&rows[3 * i], &pixels[i], 3);
  for (auto _ : state) {
    std::memcpy(copy.data(), rows.data(), rows.size());
    benchmark::DoNotOptimize(copy.data());
  }
}

void BM_PngEncode(benchmark::State& state) {
  int width = 0, height = 0;
  const std::vector<uint32_t>& pixels = Output(width, height);
  QOR_PngSettings settings;
  settings.filter = static_cast<QOR_PngFilter>(state.range(0));
  settings.level = static_cast<int>(state.range(1));
  std::vector<uint8_t> png;
  if (pixels.empty()) state.SkipWithError("the sample pair did not render");
  for (auto _ : state) {
    if (pixels.empty()) break;
    if (QOR_EncodePng(pixels.data(), width, height, static_cast<size_t>(width), settings, png) != 0)
      state.SkipWithError("not encoded");
  }
  state.counters["KiB"] = static_cast<double>(png.size()) / 1024;
}

void Settings(benchmark::internal::Benchmark* b) {
  for (int filter = QOR_PngFilterNone; filter <= QOR_PngFilterAdaptive; ++filter)
    for (int level : {1, 2, 3, 6}) b->Args({filter, level});
  b->ArgNames({"filter", "level"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_PngFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode)->Apply(Settings);
