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

// The pool's one record. A job is published under `lock` with a new
// generation; a thread copies it under the same lock and counts itself in
// `inside` until it has left the job's parts, and the next job is published
// only once no thread is inside, so no thread ever takes a part of one job
// with another job's work.
struct FramePool {
  std::thread threads[MaxFrameThreads - 1];
  int started = 0;  // the sharing thread's alone

  std::mutex lock;
  std::condition_variable wake;      // a new job, or the end
  std::condition_variable finished;  // the last part done, or the last thread out
  uint64_t generation = 0;           // under lock
  bool ending = false;               // under lock
  int inside = 0;                    // under lock

  // The job, written under lock while no thread is inside.
  RowPartWork part = nullptr;
  const void* work = nullptr;
  int rows = 0, grain = 1, units = 0, parts = 0;
  std::atomic<uint64_t> published{0};  // the generation, read without the lock while spinning
  std::atomic<int> nextPart{0};
  std::atomic<int> partsLeft{0};
};
FramePool Pool;

// Frames come in bursts (the resampling, a render, the panel's channel
// order): a thread that has just finished looks for the next job for a
// while before it sleeps, which under Wine costs a server call to undo.
constexpr int SpinsBeforeSleep = 4000;

inline void Pause() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}

std::atomic<void (*)()> PartHook{nullptr};

void RunParts(FramePool& p, int lane) {
  for (;;) {
    const int k = p.nextPart.fetch_add(1, std::memory_order_relaxed);
    if (k >= p.parts) return;
    if (lane != 0)
      if (void (*hook)() = PartHook.load(std::memory_order_acquire)) hook();
    // Part k covers units [k × units / parts, (k + 1) × units / parts).
    const int first = static_cast<int>(static_cast<long long>(k) * p.units / p.parts) * p.grain;
    const int end = std::min(p.rows, static_cast<int>(static_cast<long long>(k + 1) * p.units / p.parts) * p.grain);
    p.part(p.work, first, end, lane);
    if (p.partsLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      const std::lock_guard<std::mutex> hold(p.lock);
      p.finished.notify_all();
    }
  }
}

void ThreadMain(int lane) {
  FramePool& p = Pool;
  uint64_t seen = 0;
  {
    const std::lock_guard<std::mutex> hold(p.lock);
    seen = p.generation;
  }
  for (;;) {
    for (int spin = 0; spin < SpinsBeforeSleep && p.published.load(std::memory_order_acquire) == seen; ++spin) Pause();
    std::unique_lock<std::mutex> hold(p.lock);
    p.wake.wait(hold, [&] { return p.ending || p.generation != seen; });
    if (p.ending) return;
    seen = p.generation;
    ++p.inside;
    hold.unlock();
    RunParts(p, lane);
    hold.lock();
    if (--p.inside == 0) p.finished.notify_all();
  }
}

}  // namespace

void SetFramePartHook(void (*hook)()) { PartHook.store(hook, std::memory_order_release); }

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
    p.ending = true;
  }
  p.wake.notify_all();
  for (int k = 0; k < p.started; ++k) p.threads[k].join();
  const std::lock_guard<std::mutex> hold(p.lock);
  p.started = 0;
  p.ending = false;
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
  {
    std::unique_lock<std::mutex> hold(p.lock);
    p.finished.wait(hold, [&] { return p.inside == 0; });
    p.part = part;
    p.work = work;
    p.rows = rows;
    p.grain = grain;
    p.units = units;
    p.parts = parts;
    p.nextPart.store(0, std::memory_order_relaxed);
    p.partsLeft.store(parts, std::memory_order_relaxed);
    ++p.generation;
    p.published.store(p.generation, std::memory_order_release);
  }
  p.wake.notify_all();
  RunParts(p, 0);
  // The others' last parts are most often a moment from done.
  for (int spin = 0; spin < SpinsBeforeSleep && p.partsLeft.load(std::memory_order_acquire) != 0; ++spin) Pause();
  if (p.partsLeft.load(std::memory_order_acquire) != 0) {
    std::unique_lock<std::mutex> hold(p.lock);
    p.finished.wait(hold, [&] { return p.partsLeft.load(std::memory_order_acquire) == 0; });
  }
}
