// Times one step of a depth source as the output window's keys make it:
// the views made from the picture and its depth, the resampling and the
// render, at 1920 x 1240 with 8 views, one thread. The views' floor is one
// pass that copies the picture into every view, row by row (the same bytes
// read and written, nothing computed). Built natively and, like
// lenticular.exe, for Windows.
//
//   depth_step_table [PASSES]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "composer/bench/stage_timing.h"
#include "composer/depth_views.h"
#include "composer/panel_order.h"
#include "qorlib.h"

namespace {

constexpr int Width = 1920, Height = 1240, Views = 8;

template <typename Step>
double Ms(Step step) {
  const auto t0 = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A floor that recedes, with near discs on it: depth edges in every row.
DepthPicture Scene() {
  DepthPicture p{Width, Height, {}, {}};
  p.colour.resize(static_cast<size_t>(Width) * Height);
  p.depth.resize(p.colour.size());
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const size_t i = static_cast<size_t>(y) * Width + x;
      const int cx = x % 240 - 120, cy = y % 240 - 120;
      const bool disc = cx * cx + cy * cy < 80 * 80;
      p.colour[i] = disc ? 0xC03020u : static_cast<uint32_t>((x / 40 + y / 40) % 2 ? 0xD0C0A0 : 0x404040);
      p.depth[i] = static_cast<uint16_t>(disc ? 60000 : y * 40000 / Height);
    }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  const int passes = argc > 1 ? std::atoi(argv[1]) : 15;
  if (passes < 1) {
    std::fprintf(stderr, "usage: %s [PASSES]\n", argv[0]);
    return 2;
  }
  const DepthPicture picture = Scene();
  std::vector<uint32_t> views(static_cast<size_t>(Views) * Width * Height), work(3 * views.size()),
      output(static_cast<size_t>(Width) * Height);
  QOR_AttachImageBuffer(SourceSlot, 32, Views * Width, Height, views.data());
  QOR_AttachImageBuffer(WorkSlot, 32, 3 * Views * Width, Height, work.data());
  QOR_AttachImageBuffer(OutputSlot, 32, Width, Height, output.data());
  ComposerState s;
  s.width = Width;
  s.height = Height;
  s.pic_num = Views;
  s.view_num = Views;
  s.sourceViewWidth = Width;
  s.sourceHeight = Height;

  std::vector<double> floorMs, synthesisMs, resampleMs, renderMs, stepMs;
  DepthViewPlan plan;
  double strength = 20;
  for (int pass = 0; pass < passes; ++pass) {
    strength = strength == 20 ? 22 : 20;  // each pass a step of the keys
    floorMs.push_back(Ms([&] {
      for (int y = 0; y < Height; ++y)
        for (int k = 0; k < Views; ++k)
          std::memcpy(views.data() + (static_cast<size_t>(y) * Views + k) * Width,
                      picture.colour.data() + static_cast<size_t>(y) * Width, Width * sizeof(uint32_t));
    }));
    const double synthesis = Ms([&] {
      PlanDepthViews(Views, strength, 0.5, plan);
      MakeDepthViews(picture, plan, views.data());
    });
    const double resample = Ms([&] { ResampleForPanel(s); });
    const double render = Ms([&] { RenderForPanel(s); });
    synthesisMs.push_back(synthesis);
    resampleMs.push_back(resample);
    renderMs.push_back(render);
    stepMs.push_back(synthesis + resample + render);
  }
#ifdef _WIN32
  const char* build = "Windows build";
#else
  const char* build = "native build";
#endif
  std::printf("depth step %dx%d, %d views (%s), medians of %d passes:\n", Width, Height, Views, build, passes);
  std::printf("  views     %7.1f ms  (floor: copying the picture into every view %.1f ms, ratio %.2f)\n",
              MedianOf(synthesisMs), MedianOf(floorMs), MedianOf(synthesisMs) / MedianOf(floorMs));
  std::printf("  resample  %7.1f ms\n  render    %7.1f ms (stable)\n  step      %7.1f ms\n", MedianOf(resampleMs),
              MedianOf(renderMs), MedianOf(stepMs));
  return 0;
}
