// Choosing the image tools as the tools menu does, on real image windows of
// the worker thread: the command posted to the window, and the clicks a pick
// waits for posted as the window's own mouse messages (client positions,
// which are image positions at 100%).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "framework_fixture.h"
#include "image/slot_table.h"
#include "tools/picking_win.h"

inline HWND WindowOfSlot(int slot) {
  return FromWorker<HWND>([slot] { return IsImage(slot) ? static_cast<HWND>(ImageSlots[slot].window) : nullptr; });
}

// Posts the command and returns once the worker has carried it out.
inline bool Choose(HWND window, int id) {
  PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
  return SyncWorker();
}

// Posts the command, then each click once the pick is ready for it, and
// returns once the command has finished.
inline bool ChooseAndClick(HWND window, int id, std::initializer_list<POINT> clicks) {
  PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
  if (!WaitFor([] { return PickMode.load() == 1; })) return false;
  bool first = true;
  for (POINT p : clicks) {
    if (!first && !WaitFor([] { return StatusLabelText() == L"Click the second point"; })) return false;
    first = false;
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  return WaitFor([] { return PickMode.load() == 0; }) && SyncWorker();
}

// A slot's pixels as 32-bit words or 8-bit indices, rows without padding.
inline std::vector<uint32_t> SlotPixels(int slot) {
  return FromWorker<std::vector<uint32_t>>([slot] {
    std::vector<uint32_t> out;
    if (!IsImage(slot)) return out;
    const ImageSlot& s = ImageSlots[slot];
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        out.push_back(s.bits == 32 ? ImageBits[slot][static_cast<size_t>(y) * s.width + x]
                                   : ImageBits8[slot][static_cast<size_t>(y) * ImageStride8(s.width) + x]);
    return out;
  });
}
