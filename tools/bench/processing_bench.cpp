// Nanoseconds per pixel of Paint's fill over a whole 1920 x 1240 region and
// of a quarter turn of a 1920 x 1240 image, each beside the fastest plain
// move of the same bytes: memset for the fill, memcpy for the turn.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/slot_table.h"
#include "qorlib.h"
#include "tools/flood_fill.h"
#include "tools/pixels.h"
#include "tools/processing.h"

namespace {

constexpr int W = 1920, H = 1240;

void ReportNsPerPixel(benchmark::State& state) {
  state.counters["ns_per_pixel"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * W * H, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void MemsetFloor(benchmark::State& state, int bits) {
  std::vector<uint8_t> a(static_cast<size_t>(QOR_ImageBufferBytes(bits, W, H)));
  int c = 0;
  for (auto _ : state) {
    std::memset(a.data(), ++c, a.size());
    benchmark::ClobberMemory();
  }
  ReportNsPerPixel(state);
}

// Each pass fills the whole image, one region, with a colour it does not hold yet.
void WholeRegionFill(benchmark::State& state, int bits) {
  std::vector<uint8_t> pixels(static_cast<size_t>(QOR_ImageBufferBytes(bits, W, H)));
  ResetImageSlotTable();
  QOR_AttachImageBuffer(0, bits, W, H, pixels.data());
  int c = 0;
  for (auto _ : state) {
    DrawColour = ++c & 0xFF;
    FloodFill(W / 2, H / 2);
    benchmark::ClobberMemory();
  }
  QOR_DetachImageBuffer(0);
  DrawColour = 0x00FFFFFF;
  ReportNsPerPixel(state);
}

void MemcpyFloor(benchmark::State& state, int bits) {
  const size_t bytes = static_cast<size_t>(W) * H * (bits / 8);
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  ReportNsPerPixel(state);
}

// The packed copy turned into the new image's buffer, H wide and W high.
void QuarterTurn32(benchmark::State& state) {
  std::vector<uint32_t> packed(size_t{W} * H, 1), turned(size_t{W} * H);
  const qor_internal::PixelView to{turned.data(), nullptr, H, W, 0};
  for (auto _ : state) {
    RotatePackedPixels(packed.data(), 32, W, H, to, QuarterTurn::Clockwise);
    benchmark::ClobberMemory();
  }
  ReportNsPerPixel(state);
}

void QuarterTurn8(benchmark::State& state) {
  std::vector<uint8_t> packed(size_t{W} * H, 1), turned(static_cast<size_t>(QOR_ImageBufferBytes(8, H, W)));
  const qor_internal::PixelView to{nullptr, turned.data(), H, W, static_cast<unsigned long>(QOR_ImageStride8(H))};
  for (auto _ : state) {
    RotatePackedPixels(packed.data(), 8, W, H, to, QuarterTurn::Clockwise);
    benchmark::ClobberMemory();
  }
  ReportNsPerPixel(state);
}

}  // namespace

BENCHMARK_CAPTURE(MemsetFloor, 32bit, 32);
BENCHMARK_CAPTURE(WholeRegionFill, 32bit, 32);
BENCHMARK_CAPTURE(MemsetFloor, 8bit, 8);
BENCHMARK_CAPTURE(WholeRegionFill, 8bit, 8);
BENCHMARK_CAPTURE(MemcpyFloor, 32bit, 32);
BENCHMARK(QuarterTurn32);
BENCHMARK_CAPTURE(MemcpyFloor, 8bit, 8);
BENCHMARK(QuarterTurn8);
