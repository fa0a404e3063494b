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
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "qorlib.h"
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

// A non-grey colour table: entry i is (i, 255 - i, 7i).
inline std::vector<uint32_t> Tinted() {
  std::vector<uint32_t> t(256);
  for (uint32_t i = 0; i < 256; ++i) t[i] = i << 16 | (255 - i) << 8 | ((7 * i) & 0xFF);
  return t;
}

inline std::vector<uint32_t> PaletteOf(int slot) {
  return FromWorker<std::vector<uint32_t>>([slot] {
    std::vector<uint32_t> t(256);
    const long kept = CurrentImage;
    CurrentImage = slot;
    GetCurrentPalette(t.data());
    CurrentImage = kept;
    return t;
  });
}

// Creates the image with pixel (x, y) = value(x, y) and returns its window.
inline HWND MakeImage(int slot, int bits, int x, int y, int w, int h, uint32_t (*value)(int, int),
                      bool freeFit = false, const std::vector<uint32_t>& table = {}) {
  return FromWorker<HWND>([=] {
    const int made = bits == 8 ? (freeFit ? QOR_CreateImage8FL : QOR_CreateImage8)(slot, "pic", x, y, w, h, 100)
                               : (freeFit ? QOR_CreateImageFL : QOR_CreateImage)(slot, "pic", x, y, w, h, 100);
    if (made != 0) return static_cast<HWND>(nullptr);
    if (!table.empty()) SetCurrentPalette(table.data(), 256);
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) QOR_SetPixel(px, py, static_cast<int>(value(px, py)));
    return static_cast<HWND>(ImageSlots[slot].window);
  });
}

struct Shape {
  int width, height, bits;
  HWND window;
};
inline Shape ShapeOf(int slot) {
  return FromWorker<Shape>([slot] {
    if (!IsImage(slot)) return Shape{0, 0, 0, nullptr};
    const ImageSlot& s = ImageSlots[slot];
    return Shape{s.width, s.height, s.bits, static_cast<HWND>(s.window)};
  });
}
