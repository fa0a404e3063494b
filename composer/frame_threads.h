// The threads that share the work of one frame: a small pool the composer
// starts once per run (and once per windowless batch), reuses for every
// frame, and ends with the run. The thread that shares out the rows takes
// parts itself and returns only when every part is done, so the framework's
// calls stay on it; the pool's threads only touch the rows their part names,
// through row pointers taken before the work was shared.
//
// One thread at a time shares work and starts or ends the pool (the worker,
// or the windowless render's one thread).
#pragma once

#include <cstddef>
#include <cstdint>

// Beyond this many threads the memory system, not the cores, sets the pace
// of a frame.
constexpr int MaxFrameThreads = 16;

// The processor count, within 1..MaxFrameThreads.
int DefaultFrameThreads();
// The count a --threads value asks for: 0 the default, else the value held
// to 1..MaxFrameThreads.
int FrameThreadsFor(int threads);

// Ends any threads of an earlier start, then starts count - 1 threads beside
// the caller (count as FrameThreadsFor makes it). Returns the count in use,
// lower when the system would not give a thread.
int StartFrameThreads(int threads);
// Ends and joins every thread of the pool: none is left running.
void EndFrameThreads();
// The threads that share a frame, the caller included: 1 when none run.
int FrameThreadCount();

// The pool for as long as it is in scope: a run, a batch.
class FrameThreadsScope {
 public:
  explicit FrameThreadsScope(int threads) { StartFrameThreads(threads); }
  ~FrameThreadsScope() { EndFrameThreads(); }
  FrameThreadsScope(const FrameThreadsScope&) = delete;
  FrameThreadsScope& operator=(const FrameThreadsScope&) = delete;
};

// One part of the rows: rows first .. end - 1. `lane` (below
// FrameThreadCount()) is the thread's own, for scratch buffers.
using RowPartWork = void (*)(const void* work, int first, int end, int lane);

// Calls `part` over parts that cover rows 0 .. rows - 1 once each, on the
// pool's threads and the caller's; a part starts at a multiple of `grain`.
// Returns when every part has returned. Alone (one thread), it is one call
// over all the rows, on the caller.
void ShareRowParts(int rows, int grain, RowPartWork part, const void* work);

// The same for a callable taking (first, end, lane).
template <typename Work>
void ShareRows(int rows, int grain, const Work& work) {
  ShareRowParts(
      rows, grain, [](const void* w, int first, int end, int lane) { (*static_cast<const Work*>(w))(first, end, lane); },
      &work);
}

// An image's rows as the pool's threads reach them: taken on the sharing
// thread, since those threads make no framework call.
struct ImageRows {
  uint32_t* bits = nullptr;  // null unless a 32-bit image
  int width = 0, height = 0;
  uint32_t* Row(int y) const { return bits + static_cast<size_t>(y) * static_cast<size_t>(width); }
};
