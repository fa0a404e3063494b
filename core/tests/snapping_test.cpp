#include "core/snapping.h"

#include <gtest/gtest.h>

namespace {

constexpr int W = 1920, H = 1110;

// The screen bands, then the given windows.
const EdgeListTable& ListWith(std::initializer_list<SnapRect> windows) {
  ResetEdgeList(W, H);
  for (const SnapRect& r : windows) AppendEdge(r);
  return EdgeList;
}

struct SnapCase {
  const char* name;
  std::initializer_list<SnapRect> windows;
  SnapRect current;   // the moving window before this movement
  SnapRect proposed;  // where the system would put it
  bool ctrl;
  SnapRect expected;
};

// In the cases below, a left edge at 695 or 705 is 5 pixels from this right edge at 700 and snaps
// to it. The top at 305 moves to 300 only from 695, where the two rectangles overlap.
const SnapRect Other{500, 300, 700, 500};  // another framework window

const SnapCase Cases[] = {
    {"7 pixels from the screen's left edge snaps to x = 0", {}, {100, 400, 300, 500}, {7, 400, 207, 500}, true, {0, 400, 200, 500}},
    {"8 pixels from the left edge stays", {}, {100, 400, 300, 500}, {8, 400, 208, 500}, true, {8, 400, 208, 500}},
    {"left edge 7 pixels past the screen's edge snaps back", {}, {100, 400, 300, 500}, {-7, 400, 193, 500}, true, {0, 400, 200, 500}},
    {"no snapping without Ctrl", {}, {100, 400, 300, 500}, {3, 400, 203, 500}, false, {3, 400, 203, 500}},
    {"side by side, overlapping, tops aligned in the same move", {Other}, {900, 200, 1000, 300}, {695, 305, 795, 405}, true, {700, 300, 800, 400}},
    {"side by side across a gap, tops not aligned", {Other}, {900, 200, 1000, 300}, {705, 305, 805, 405}, true, {700, 305, 800, 405}},
    {"stacked under a window with lefts aligned", {Other}, {900, 900, 1000, 1000}, {505, 495, 605, 595}, true, {500, 500, 600, 600}},
    {"stacked under a window, lefts too far apart", {Other}, {900, 900, 1000, 1000}, {550, 495, 650, 595}, true, {550, 500, 650, 600}},
    // Edges that touch exactly overlap: the left on the other's right still
    // aligns the rows (here by the bottoms), a top on the other's bottom
    // still aligns the columns.
    {"side by side, left on the other's right, bottoms aligned", {Other}, {900, 200, 1000, 300}, {700, 350, 800, 495}, true, {700, 355, 800, 500}},
    {"top exactly on the other's bottom, lefts aligned", {Other}, {900, 900, 1000, 1000}, {503, 500, 603, 600}, true, {500, 500, 600, 600}},
    {"never snaps to its own rectangle", {Other}, Other, {503, 303, 703, 503}, true, {503, 303, 703, 503}},
};

TEST(Snapping, RuleTable) {
  for (const SnapCase& c : Cases) {
    const EdgeListTable& list = ListWith(c.windows);
    SnapRect r = c.proposed;
    SnapToEdges(list, r, c.current, c.ctrl);
    EXPECT_EQ(r, c.expected) << c.name;
    EXPECT_EQ(r.right - r.left, c.proposed.right - c.proposed.left) << c.name << ": width kept";
    EXPECT_EQ(r.bottom - r.top, c.proposed.bottom - c.proposed.top) << c.name << ": height kept";
  }
}

TEST(Snapping, ListStopsAtCapacity) {
  ResetEdgeList(W, H);
  int added = 0;
  for (int i = 0; i < 300; ++i) added += AppendEdge({i, i, i + 10, i + 10}) ? 1 : 0;
  // The reset already fills four entries with the screen bands, so only Capacity - 4 appends can
  // succeed; the rest must return false and leave the count alone.
  EXPECT_EQ(added, EdgeListTable::Capacity - 4);
  EXPECT_EQ(EdgeList.count.load(), EdgeListTable::Capacity);
}

}  // namespace
