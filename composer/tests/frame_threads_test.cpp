#include "composer/frame_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <string>
#include <vector>

#include "composer/depth_views.h"
#include "composer/panel_order.h"
#include "composer/render.h"
#include "composer/render_testing.h"
#include "composer/windowless_render.h"
#include "composer/tests/image_fixture.h"
// The selection history is compared whole, and no public call reads it
// without changing it: this test looks inside.
#include "qorlib_internal.h"

namespace {

// The threads of this process, from /proc.
int ProcessThreads() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return -1;
  int count = 0;
  while (const dirent* e = readdir(tasks))
    if (e->d_name[0] != '.') ++count;
  closedir(tasks);
  return count;
}

struct Pool : ::testing::Test {
  void TearDown() override { EndFrameThreads(); }
};

TEST_F(Pool, EveryRowIsTakenOnceInPartsThatStartOnTheGrain) {
  const int counts[] = {1, 2, 3, DefaultFrameThreads(), MaxFrameThreads};
  for (int threads : counts) {
    ASSERT_EQ(StartFrameThreads(threads), threads);
    for (const auto [rows, grain] : {std::pair{1, 1}, {7, 1}, {64, 4}, {1001, 4}, {5, 8}, {720, 1}}) {
      std::vector<std::atomic<int>> taken(static_cast<size_t>(rows));
      std::atomic<int> badPart{0};
      std::atomic<unsigned> lanes{0};
      ShareRows(rows, grain, [&](int first, int end, int lane) {
        if (first % grain != 0 || first >= end || end > rows || lane < 0 || lane >= threads) ++badPart;
        lanes |= 1u << lane;
        for (int y = first; y < end; ++y) ++taken[y];
      });
      for (int y = 0; y < rows; ++y) ASSERT_EQ(taken[y].load(), 1) << threads << " threads, row " << y << " of " << rows;
      EXPECT_EQ(badPart.load(), 0) << threads << " threads, " << rows << " rows";
      if (threads == 1) EXPECT_EQ(lanes.load(), 1u) << "one thread works on the caller alone";
    }
  }
}

TEST_F(Pool, AloneTheCallerTakesAllTheRowsInOneCall) {
  StartFrameThreads(1);
  int calls = 0, seenFirst = -1, seenEnd = -1;
  ShareRows(413, 4, [&](int first, int end, int) {
    ++calls;
    seenFirst = first;
    seenEnd = end;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenFirst, 0);
  EXPECT_EQ(seenEnd, 413);
}

TEST_F(Pool, EndingLeavesNoThreadAndAStartAfterAStartKeepsOnePool) {
  const int before = ProcessThreads();
  ASSERT_GT(before, 0);
  StartFrameThreads(4);
  EXPECT_EQ(ProcessThreads(), before + 3);
  StartFrameThreads(3);  // ends the four first
  EXPECT_EQ(ProcessThreads(), before + 2);
  EXPECT_EQ(FrameThreadCount(), 3);
  EndFrameThreads();
  EndFrameThreads();
  EXPECT_EQ(ProcessThreads(), before);
  EXPECT_EQ(FrameThreadCount(), 1);
  { const FrameThreadsScope scope(2); EXPECT_EQ(ProcessThreads(), before + 1); }
  EXPECT_EQ(ProcessThreads(), before);
}

TEST_F(Pool, ThreadCountsAreHeldToTheirRange) {
  EXPECT_EQ(FrameThreadsFor(0), DefaultFrameThreads());
  EXPECT_EQ(FrameThreadsFor(-3), 1);
  EXPECT_EQ(FrameThreadsFor(1000), MaxFrameThreads);
  EXPECT_GE(DefaultFrameThreads(), 1);
  EXPECT_LE(DefaultFrameThreads(), MaxFrameThreads);
}

// Every frame comes out the same whatever the number of threads that share
// it: the working image, the output (rows below the last band included),
// and what the selections and the pen are left at.
struct SameFrame : ::testing::Test {
  TestImages images;
  void TearDown() override { EndFrameThreads(); }

  struct Frame {
    std::vector<uint32_t> work, output;
    long current, penX, penY;
    uint64_t history;
    bool operator==(const Frame&) const = default;
  };

  // A source of `s`'s size whose pixels differ everywhere, and an output
  // whose old pixels show through wherever a renderer leaves them.
  void Prepare(const ComposerState& s) {
    const int sourceWidth = s.pic_num * s.sourceViewWidth;
    images.Make(SourceSlot, sourceWidth, s.sourceHeight);
    for (int y = 0; y < s.sourceHeight; ++y)
      for (int x = 0; x < sourceWidth; ++x) images.At(SourceSlot, x, y) = (x * 0x9E3779B1u ^ y * 0x85EBCA77u) & 0xFFFFFF;
    images.Make(WorkSlot, 3 * s.pic_num * s.width, s.height);
    images.Make(OutputSlot, s.width, s.height);
  }
  Frame Render(const ComposerState& s, int threads) {
    StartFrameThreads(threads);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) images.At(OutputSlot, x, y) = 0x123456u + 7u * x + 131u * y;
    QOR_SelectImage(SourceSlot);
    ResampleForPanel(s);
    RenderForPanel(s);
    return {images.Pixels(WorkSlot), images.Pixels(OutputSlot), CurrentImage, PenX, PenY,
            qor_internal::SelectionHistory};
  }
};

TEST_F(SameFrame, ForEveryThreadCountSizeRendererAndBlend) {
  // Band counts that no thread count divides evenly, rows below the last
  // band; pitches whose Beta table carries a blend from band to band (5 at
  // 37 wide, 2.5 over two boundaries in a row at 101 wide), carries none
  // (17.33), or has a boundary at every position (0.5, and 1.998 at 20
  // wide, whose blends take nearly all of the sample before them), so that
  // each band depends on every band before it.
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{4, 3}, {20, 30}, {37, 23}, {101, 64}, {640, 361}};
  const double pitches[] = {17.33, 5.0, 2.5, 0.5, 1.998, 11.0};
  const int counts[] = {2, 3, DefaultFrameThreads()};
  bool carried = false, everyPosition = false;
  for (const Size& size : sizes) {
    ComposerState s;
    s.width = size.width;
    s.height = size.height;
    s.sourceViewWidth = size.width * 4 / 3 + 1;
    s.sourceHeight = size.height - 1;
    Prepare(s);
    for (double pitch : pitches)
      for (int beta : {0, 1})
        for (int aa : {0, 1})
          for (int normal : {0, 1}) {
            if (beta == 1 && normal == 1) continue;  // Beta has the reverse mode alone
            s.pitch = pitch;
            s.betaRenderer = beta;
            s.AA = aa;
            s.lenticularNormal = normal;
            s.bgr = pitch == 11.0;
            const Frame alone = Render(s, 1);
            if (beta == 1) {
              const BetaViewTable t = LastBetaViewTable();
              const int last = 3 * s.width - 1;
              carried = carried || t.isBoundary[last];
              everyPosition = everyPosition || std::all_of(t.isBoundary, t.isBoundary + last + 1, [](auto b) { return b; });
            }
            for (int threads : counts) {
              EXPECT_TRUE(Render(s, threads) == alone)
                  << size.width << "x" << size.height << " pitch " << pitch << (beta ? " Beta" : " stable")
                  << " AA " << aa << " normal " << normal << ", " << threads << " threads";
            }
          }
  }
  EXPECT_TRUE(carried) << "no case carried a blend from one band into the next";
  EXPECT_TRUE(everyPosition) << "no case had a boundary at every position";
}

// The any-slant renderer, whose rows are its parts: slants either way and
// none, both grains, with and without anti-aliasing, and its render
// without windows, which reads the source through maps.
TEST_F(SameFrame, TheAnySlantRendererForEveryThreadCount) {
  const int counts[] = {2, 3, DefaultFrameThreads()};
  for (const auto [width, height] : {std::pair{5, 2}, {37, 23}, {301, 157}}) {
    ComposerState s;
    s.width = width;
    s.height = height;
    s.sourceViewWidth = width * 4 / 3 + 1;
    s.sourceHeight = height - 1;
    s.anySlant = 1;
    s.pitch = 9.3;
    Prepare(s);
    for (double slant : {1.0, -0.37, 0.0, 2.5})
      for (int grain : {0, 1})
        for (int aa : {0, 1}) {
          s.slant = slant;
          s.pixelGrain = grain;
          s.AA = aa;
          s.phase = slant < 0 ? 7.25 : 0;
          s.bgr = slant == 2.5;
          const Frame alone = Render(s, 1);
          for (int threads : counts)
            EXPECT_TRUE(Render(s, threads) == alone)
                << width << "x" << height << " slant " << slant << " grain " << grain << " AA " << aa << ", "
                << threads << " threads";
        }
  }
  ComposerState s;
  s.width = 211;
  s.height = 97;
  s.anySlant = 1;
  s.slant = -0.37;
  s.view_num = 3;
  images.Free(WorkSlot);
  images.Free(OutputSlot);
  images.Make(SourceSlot, 400, 90);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 400; ++x) images.At(SourceSlot, x, y) = (x * 0x9E3779B1u ^ y * 0x85EBCA77u) & 0xFFFFFF;
  auto windowless = [&](int threads) {
    StartFrameThreads(threads);
    EXPECT_EQ(RenderWithoutWindows(s), WindowlessDone);
    const ImageRows v = RowsOf(OutputSlot);
    std::vector<uint32_t> out(v.bits, v.bits + v.width * v.height);
    ReleaseWindowlessRender();
    return out;
  };
  const std::vector<uint32_t> alone = windowless(1);
  for (int threads : counts) EXPECT_TRUE(windowless(threads) == alone) << "without windows, " << threads << " threads";
}

// Views made from a picture and its depth, whose rows are its parts.
TEST_F(SameFrame, DepthViewsForEveryThreadCount) {
  for (const auto [width, height] : {std::pair{7, 1}, {61, 37}, {640, 361}}) {
    DepthPicture picture{width, height, {}, {}};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        picture.colour.push_back((x * 0x9E3779B1u ^ y * 0x85EBCA77u) & 0xFFFFFF);
        picture.depth.push_back(static_cast<uint16_t>((x * 977 + y * 131) * 2654435761u >> 16));
      }
    for (const int views : {2, 5}) {
      DepthViewPlan plan;
      PlanDepthViews(views, 40, 0.3, plan);
      auto made = [&](int threads) {
        StartFrameThreads(threads);
        std::vector<uint32_t> joined(static_cast<size_t>(views) * width * height, 0xDEADu);
        MakeDepthViews(picture, plan, joined.data());
        return joined;
      };
      const std::vector<uint32_t> alone = made(1);
      for (int threads : {2, 3, DefaultFrameThreads()})
        EXPECT_TRUE(made(threads) == alone) << width << "x" << height << ", " << views << " views, " << threads
                                            << " threads";
    }
  }
}

// A working image large enough to be written past the caches, which each
// thread then fences for itself.
TEST_F(SameFrame, ALargeFrameWrittenPastTheCaches) {
  ComposerState s;
  s.width = 1920;
  s.height = 1240;
  s.sourceViewWidth = 1280;
  s.sourceHeight = 720;
  Prepare(s);
  for (int beta : {0, 1}) {
    s.betaRenderer = beta;
    const Frame alone = Render(s, 1);
    EXPECT_TRUE(Render(s, DefaultFrameThreads()) == alone) << (beta ? "Beta" : "stable");
  }
}

}  // namespace
