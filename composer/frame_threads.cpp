#include "composer/frame_threads.h"
#include "composer/frame_threads_testing.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The pool's one record. The sharing thread publishes a job by its
// generation number; a thread joins it by counting itself in `inside` and
// then checking that the job is still the one it saw. Before the next job's
// fields are written the generation is closed (0) and every thread inside
// has left, so no thread ever takes a part of one job with another's work.
// The threads and the sharing thread sleep only after spinning a while, and
// whoever changes what a sleeper waits for wakes it only when one sleeps:
// under Wine a lock that is contended, a wait and a wake each cost a server
// call, which would outweigh a small frame.
struct FramePool {
  std::thread threads[MaxFrameThreads - 1];
  int started = 0;  // the sharing thread's alone

  // The job, written while the generation is closed and no thread is inside.
  struct Job {
    RowPartWork part = nullptr;
    const void* work = nullptr;
    int rows = 0, grain = 1, units = 0, parts = 0;
  } job;

  std::atomic<uint64_t> generation{0};  // 0 while closed
  uint64_t lastGeneration = 0;          // the sharing thread's
  std::atomic<int> inside{0};
  std::atomic<int> nextPart{0};
  std::atomic<int> partsLeft{0};
  std::atomic<bool> ending{false};

  std::mutex lock;                  // only for sleeping and waking
  std::condition_variable wake;     // a new job, or the end
  std::condition_variable finished; // the last part done
  std::atomic<int> sleepers{0};
  std::atomic<bool> sharerSleeps{false};
};
FramePool Pool;

// Frames come in bursts (the resampling, a render, the panel's channel
// order): a thread that has just finished looks for the next job for a
// while before it sleeps.
constexpr int SpinsBeforeSleep = 4000;

inline void Pause() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}

std::atomic<void (*)(int)> PartHook{nullptr};

void RunParts(FramePool& p, int lane) {
  const FramePool::Job& j = p.job;
  for (;;) {
    const int k = p.nextPart.fetch_add(1, std::memory_order_relaxed);
    if (k >= j.parts) return;
    if (void (*hook)(int) = PartHook.load(std::memory_order_acquire)) hook(lane);
    // Part k covers units [k × units / parts, (k + 1) × units / parts).
    const int first = static_cast<int>(static_cast<long long>(k) * j.units / j.parts) * j.grain;
    const int end = std::min(j.rows, static_cast<int>(static_cast<long long>(k + 1) * j.units / j.parts) * j.grain);
    j.part(j.work, first, end, lane);
    if (p.partsLeft.fetch_sub(1) == 1 && p.sharerSleeps.load()) {
      const std::lock_guard<std::mutex> hold(p.lock);
      p.finished.notify_all();
    }
  }
}

void ThreadMain(int lane) {
  FramePool& p = Pool;
  uint64_t seen = p.generation.load();
  auto news = [&] {
    const uint64_t g = p.generation.load();
    return p.ending.load() || (g != 0 && g != seen);
  };
  for (;;) {
    for (int spin = 0; spin < SpinsBeforeSleep && !news(); ++spin) Pause();
    if (!news()) {
      std::unique_lock<std::mutex> hold(p.lock);
      p.sleepers.fetch_add(1);
      p.wake.wait(hold, news);
      p.sleepers.fetch_sub(1);
    }
    if (p.ending.load()) return;
    const uint64_t g = p.generation.load();
    if (g == 0 || g == seen) continue;
    p.inside.fetch_add(1);
    if (p.generation.load() == g) {
      seen = g;
      RunParts(p, lane);
    }
    p.inside.fetch_sub(1);
  }
}

}  // namespace

void SetFramePartHook(void (*hook)(int lane)) { PartHook.store(hook, std::memory_order_release); }

int DefaultFrameThreads() {
  const unsigned processors = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(std::min(processors, 1024u)), 1, MaxFrameThreads);
}

int FrameThreadsFor(int threads) { return threads == 0 ? DefaultFrameThreads() : std::clamp(threads, 1, MaxFrameThreads); }

int StartFrameThreads(int threads) {
  EndFrameThreads();
  FramePool& p = Pool;
  const int wanted = FrameThreadsFor(threads) - 1;
  for (int lane = 1; lane <= wanted; ++lane) {
    try {
      p.threads[lane - 1] = std::thread(ThreadMain, lane);
    } catch (const std::system_error&) {
      break;  // the threads started so far share the frames
    }
    p.started = lane;
  }
  return FrameThreadCount();
}

void EndFrameThreads() {
  FramePool& p = Pool;
  if (p.started == 0) return;
  {
    const std::lock_guard<std::mutex> hold(p.lock);
    p.ending.store(true);
  }
  p.wake.notify_all();
  for (int k = 0; k < p.started; ++k) p.threads[k].join();
  p.started = 0;
  p.ending.store(false);
}

int FrameThreadCount() { return Pool.started + 1; }

void ShareRowParts(int rows, int grain, RowPartWork part, const void* work) {
  FramePool& p = Pool;
  if (rows <= 0) return;
  grain = std::max(1, grain);
  const int units = static_cast<int>((static_cast<long long>(rows) + grain - 1) / grain);
  // A few parts per thread, so that a thread the machine holds up leaves
  // its later parts to the others.
  const int parts = std::min(units, 3 * FrameThreadCount());
  if (p.started == 0 || parts == 1) {
    part(work, 0, rows, 0);
    return;
  }
  // Closed, so that no thread joins while the job is rewritten; those still
  // inside the last one find no part left and leave at once.
  p.generation.store(0);
  while (p.inside.load() != 0) Pause();
  p.job = {part, work, rows, grain, units, parts};
  p.nextPart.store(0);
  p.partsLeft.store(parts);
  p.generation.store(++p.lastGeneration);
  if (p.sleepers.load() != 0) {
    const std::lock_guard<std::mutex> hold(p.lock);
    p.wake.notify_all();
  }
  RunParts(p, 0);
  // The others' last parts are most often a moment from done.
  for (int spin = 0; spin < SpinsBeforeSleep && p.partsLeft.load() != 0; ++spin) Pause();
  if (p.partsLeft.load() != 0) {
    std::unique_lock<std::mutex> hold(p.lock);
    p.sharerSleeps.store(true);
    p.finished.wait(hold, [&] { return p.partsLeft.load() == 0; });
    p.sharerSleeps.store(false);
  }
}
