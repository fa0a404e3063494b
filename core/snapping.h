// Edge snapping: while a window is dragged with Ctrl held, its edges snap to
// the screen's edges and to other framework windows within 7 pixels.
#pragma once

struct SnapRect {
  int left, top, right, bottom;
  bool operator==(const SnapRect&) const = default;
};

// Four bands around the screen, then up to 256 windows.
struct EdgeListTable {
  static constexpr int Capacity = 260;
  int left[Capacity];
  int top[Capacity];
  int right[Capacity];
  int bottom[Capacity];
  int count;
};
extern EdgeListTable EdgeList;

// Starts a rebuild: count 0, then the four bands outside a screen W x H.
void ResetEdgeList(int screenWidth, int screenHeight);
// Appends a rectangle; returns false (and adds nothing) once the list is full.
bool AppendEdge(const SnapRect& r);

// The snapping rule: adjusts `moving` (the proposed rectangle) against the
// list. `current` is the window's own rectangle, which never attracts it.
void SnapToEdges(const EdgeListTable& list, SnapRect& moving, const SnapRect& current, bool ctrlHeld);
