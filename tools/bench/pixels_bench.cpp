// Nanoseconds per pixel of the pixel operations and the primitives the
// composer uses, each beside a plain array write over the same pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "image/slot_table.h"
#include "qorlib.h"
#include "tools/primitives.h"

namespace {

constexpr int W = 1024, H = 768;

// Each run touches every pixel of the W x H image once per iteration.
void ReportNsPerPixel(benchmark::State& state) {
  state.counters["ns_per_pixel"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * W * H, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Image {
  Image() : pixels(size_t{W} * H) {
    ResetImageSlotTable();
    QOR_AttachImageBuffer(0, 32, W, H, pixels.data());
  }
  ~Image() { QOR_DetachImageBuffer(0); }
  std::vector<uint32_t> pixels;
};

// The reference: one store per pixel into a plain array, row by row, kept
// from being turned into a memset by a colour that changes per pixel.
void PlainArrayWrite(benchmark::State& state) {
  std::vector<uint32_t> a(size_t{W} * H);
  uint32_t* p = a.data();
  int c = 0;
  for (auto _ : state) {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) p[y * W + x] = static_cast<uint32_t>(c + x);
      benchmark::ClobberMemory();
    }
    ++c;
  }
  state.SetItemsProcessed(state.iterations() * W * H);
  ReportNsPerPixel(state);
}

// The same stores one at a time, as a loop that calls a function per pixel
// gets them: the vectoriser is off for this one.
__attribute__((optimize("no-tree-vectorize"))) void PlainArrayWriteScalar(benchmark::State& state) {
  std::vector<uint32_t> a(size_t{W} * H);
  uint32_t* p = a.data();
  int c = 0;
  for (auto _ : state) {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) p[y * W + x] = static_cast<uint32_t>(c + x);
      benchmark::ClobberMemory();
    }
    ++c;
  }
  ReportNsPerPixel(state);
}

void SetPixel(benchmark::State& state) {
  Image img;
  int c = 0;
  for (auto _ : state) {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) QOR_SetPixel(x, y, c + x);
      benchmark::ClobberMemory();
    }
    ++c;
  }
  ReportNsPerPixel(state);
}

void GetPixel(benchmark::State& state) {
  Image img;
  for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<uint32_t>(i);
  for (auto _ : state) {
    int sum = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) sum += QOR_GetPixel(x, y);
    benchmark::DoNotOptimize(sum);
  }
  ReportNsPerPixel(state);
}

__attribute__((optimize("no-tree-vectorize"))) void PlainArrayRead(benchmark::State& state) {
  std::vector<uint32_t> a(size_t{W} * H);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint32_t>(i);
  const uint32_t* p = a.data();
  for (auto _ : state) {
    int sum = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) sum += static_cast<int>(p[y * W + x]);
    benchmark::DoNotOptimize(sum);
  }
  ReportNsPerPixel(state);
}

void DrawLinePixels(benchmark::State& state) {
  Image img;
  int c = 0;
  for (auto _ : state) {
    for (int y = 0; y < H; ++y) DrawLine(c + y, 0, y, W - 1, y);  // one row per line
    benchmark::ClobberMemory();
    ++c;
  }
  ReportNsPerPixel(state);
}

void DrawLineDiagonalPixels(benchmark::State& state) {
  Image img;
  int c = 0;
  for (auto _ : state) {
    for (int k = 0; k < H; ++k) DrawLine(c + k, 0, k, W - 1, H - 1 - k);
    benchmark::ClobberMemory();
    ++c;
  }
  ReportNsPerPixel(state);
}

void FillBoxPixels(benchmark::State& state) {
  Image img;
  int c = 0;
  for (auto _ : state) {
    FillBox(0, 0, W - 1, H - 1, c, c + 1);
    benchmark::ClobberMemory();
    ++c;
  }
  ReportNsPerPixel(state);
}

}  // namespace

BENCHMARK(PlainArrayWrite);
BENCHMARK(PlainArrayWriteScalar);
BENCHMARK(SetPixel);
BENCHMARK(PlainArrayRead);
BENCHMARK(GetPixel);
BENCHMARK(DrawLinePixels);
BENCHMARK(DrawLineDiagonalPixels);
BENCHMARK(FillBoxPixels);
