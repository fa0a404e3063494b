// Prints the composer's stages against their memory floors at 800 x 480,
// 1920 x 1240 and 3840 x 2160, one thread; built natively and, like
// lenticular.exe, for Windows, so that the program a user runs is measured
// too.
//
//   stage_table [PASSES]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "composer/bench/stage_timing.h"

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
  if (passes < 1) {
    std::fprintf(stderr, "usage: %s [PASSES]\n", argv[0]);
    return 2;
  }
  const std::vector<SizeTimes> sizes = {TimeStages(800, 480, passes), TimeStages(1920, 1240, passes),
                                        TimeStages(3840, 2160, passes)};
  std::fputs(FormatStageTable(sizes, BuildName()).c_str(), stdout);
  return 0;
}
