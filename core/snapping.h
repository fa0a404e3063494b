// Edge snapping: while a window is dragged with Ctrl held, its edges snap to
// the screen's edges and to other framework windows within 7 pixels.
#pragma once

#include <atomic>

struct SnapRect {
  int left, top, right, bottom;
  bool operator==(const SnapRect&) const = default;
};

// Four bands around the screen, then up to 256 windows. Both threads rebuild
// it (each when one of its windows moves), one at a time under a lock, and
// read it without one while a window of theirs is dragged: a reader may see
// a list half refilled, which only snaps one movement a little off, so
// relaxed atomics are enough for the entries and the count.
struct EdgeListTable {
  static constexpr int Capacity = 260;
  std::atomic<int> left[Capacity];
  std::atomic<int> top[Capacity];
  std::atomic<int> right[Capacity];
  std::atomic<int> bottom[Capacity];
  std::atomic<int> count;
};
extern EdgeListTable EdgeList;

// Starts a rebuild: count 0, then the four bands outside a screen W x H.
void ResetEdgeList(int screenWidth, int screenHeight);
// Appends a rectangle; returns false (and adds nothing) once the list is full.
bool AppendEdge(const SnapRect& r);

// The snapping rule: adjusts `moving` (the proposed rectangle) against the
// list. `current` is the window's own rectangle, which never attracts it.
void SnapToEdges(const EdgeListTable& list, SnapRect& moving, const SnapRect& current, bool ctrlHeld);
