// Fills the edge list from the open windows and applies it to moving windows.
#include "core/snapping_win.h"

#include <mutex>

#include "core/process_records_win.h"
#include "core/shared_windows_win.h"
#include "core/snapping.h"

namespace {
// Both threads rebuild the list (each when one of its windows moves): one at
// a time, so that the count and the rectangles stay one list.
std::mutex EdgeListLock;

SnapRect ToSnap(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

void AppendWindow(HWND window) {
  RECT r;
  // A handle whose window has closed meanwhile fails here and is skipped.
  if (window && GetWindowRect(window, &r)) AppendEdge(ToSnap(r));
}
}  // namespace

void RebuildEdgeList() {
  std::lock_guard<std::mutex> hold(EdgeListLock);
  ResetEdgeList(GetSystemMetrics(SM_CXFULLSCREEN),
                GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION));
  for (int i = 0; i < SharedWindowTable::Slots; ++i) AppendWindow(PublishedWindow(SharedWindows.image[i]));
  for (int i = 0; i < SharedWindowTable::Slots; ++i) AppendWindow(PublishedWindow(SharedWindows.text[i]));
  AppendWindow(PublishedWindow(SharedWindows.inputBox));
  AppendWindow(PublishedWindow(SharedWindows.buttonBox));
  AppendWindow(MainWindow);
}

void SnapMovingRect(RECT* moving, HWND window) {
  RECT current;
  if (!moving || !GetWindowRect(window, &current)) return;
  SnapRect r = ToSnap(*moving);
  SnapToEdges(EdgeList, r, ToSnap(current), GetKeyState(VK_CONTROL) < 0);
  *moving = RECT{r.left, r.top, r.right, r.bottom};
}

void KeepWindowSize(RECT* sizing, HWND window) {
  // Overwriting the proposal with the present rectangle makes a drag on the frame change nothing.
  if (sizing) GetWindowRect(window, sizing);
}
