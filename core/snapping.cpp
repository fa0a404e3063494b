/*
 * Keeps a list of rectangles and shifts a dragged window's proposed rectangle so that its edges
 * meet nearby ones. ResetEdgeList must come first in a rebuild, since AppendEdge adds behind
 * whatever is already there. SnapToEdges then walks the list in order and lets the first match on
 * each axis win, so the screen bands are tried before the windows added later.
 */
#include "core/snapping.h"

#include <cstdlib>

EdgeListTable EdgeList;

void ResetEdgeList(int w, int h) {
  EdgeList.count.store(0, std::memory_order_relaxed);
  AppendEdge({-1000, 0, 0, h});
  AppendEdge({0, -1000, w, 0});
  // On a screen 1920 wide this band's left edge is 1920, so a window whose right edge is proposed
  // at 1915 moves 5 to the right.
  AppendEdge({w, 0, w + 1000, h});
  AppendEdge({0, h, w, h + 1000});
}

bool AppendEdge(const SnapRect& r) {
  constexpr auto relaxed = std::memory_order_relaxed;
  const int n = EdgeList.count.load(relaxed);
  if (n < 0 || n >= EdgeListTable::Capacity) return false;
  EdgeList.left[n].store(r.left, relaxed);
  EdgeList.top[n].store(r.top, relaxed);
  EdgeList.right[n].store(r.right, relaxed);
  EdgeList.bottom[n].store(r.bottom, relaxed);
  EdgeList.count.store(n + 1, relaxed);
  return true;
}

namespace {
constexpr int SnapDistance = 8;  // strictly closer than this snaps

bool Near(int a, int b) { return std::abs(a - b) < SnapDistance; }

void ShiftX(SnapRect& r, int d) { r.left += d; r.right += d; }
void ShiftY(SnapRect& r, int d) { r.top += d; r.bottom += d; }
}  // namespace

void SnapToEdges(const EdgeListTable& list, SnapRect& r, const SnapRect& q, bool ctrlHeld) {
  if (!ctrlHeld) return;
  const SnapRect p = r;  // every distance is measured from the proposal
  bool snappedX = false, snappedY = false;
  // The list may be refilled by the other thread meanwhile: clamp the count.
  constexpr auto relaxed = std::memory_order_relaxed;
  int count = list.count.load(relaxed);
  if (count < 0) count = 0;
  if (count > EdgeListTable::Capacity) count = EdgeListTable::Capacity;
  for (int i = 0; i < count; ++i) {
    const SnapRect e{list.left[i].load(relaxed), list.top[i].load(relaxed), list.right[i].load(relaxed),
                     list.bottom[i].load(relaxed)};
    // Without this, once one axis has snapped, a small move along the other would be pulled back
    // to the window's old place.
    if (e == q) continue;
    const bool overlapX = e.left <= p.right && e.right >= p.left;
    const bool overlapY = e.top <= p.bottom && e.bottom >= p.top;

    if (!snappedX && overlapY) {  // side by side
      if (Near(e.right, p.left)) { ShiftX(r, e.right - p.left); snappedX = true; }
      else if (Near(e.left, p.right)) { ShiftX(r, e.left - p.right); snappedX = true; }
    }
    if (!snappedY) {
      if (snappedX && overlapX) {  // aligned in a row
        if (Near(e.top, p.top)) { ShiftY(r, e.top - p.top); snappedY = true; }
        else if (Near(e.bottom, p.bottom)) { ShiftY(r, e.bottom - p.bottom); snappedY = true; }
      }
      if (!snappedY && overlapX) {  // stacked
        if (Near(e.bottom, p.top)) { ShiftY(r, e.bottom - p.top); snappedY = true; }
        else if (Near(e.top, p.bottom)) { ShiftY(r, e.top - p.bottom); snappedY = true; }
      }
    }
    // For example, against 0,0,100,100 the proposal 3,97,83,177 first moves down 3 to stack, then
    // left 3 to line up, giving 0,100,80,180.
    if (!snappedX && snappedY && overlapY) {  // aligned in a column
      if (Near(e.left, p.left)) { ShiftX(r, e.left - p.left); snappedX = true; }
      else if (Near(e.right, p.right)) { ShiftX(r, e.right - p.right); snappedX = true; }
    }
    if (snappedX && snappedY) break;
  }
}
