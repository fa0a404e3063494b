// Prints the composer's stages against their memory floors at 800 x 480,
// 1920 x 1240 and 3840 x 2160, with one thread and with the frame threads a
// run starts (the processor count unless given); built natively and, like
// lenticular.exe, for Windows, so that the program a user runs is measured
// too.
//
//   stage_table [PASSES [THREADS]]
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "composer/bench/stage_timing.h"
#include "composer/frame_threads.h"

namespace {

constexpr const char* BuildName() {
#ifdef _WIN32
  return "Windows build";
#else
  return "native build";
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const int passes = argc > 1 ? std::atoi(argv[1]) : 21;
  const int threads = argc > 2 ? std::atoi(argv[2]) : DefaultFrameThreads();
  if (passes < 1 || threads < 1 || threads > MaxFrameThreads) {
    std::fprintf(stderr, "usage: %s [PASSES [THREADS]]  (THREADS 1 to %d)\n", argv[0], MaxFrameThreads);
    return 2;
  }
  std::vector<int> counts = {1};
  if (threads > 1) counts.push_back(threads);
  std::vector<SizeTimes> sizes;
  for (const auto [width, height] : {std::pair{800, 480}, {1920, 1240}, {3840, 2160}})
    for (int n : counts) sizes.push_back(TimeStages(width, height, passes, n));
  std::fputs(FormatStageTable(sizes, BuildName()).c_str(), stdout);
  return 0;
}
