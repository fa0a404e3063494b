// Images without windows and the GDI+ session around them, for work done
// from the command line before any window opens.
#include "qorlib.h"

#include <windows.h>

#include <optional>

#include "core/scoped_win.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"

namespace {

// Begun and ended by calls of their own; a second begin starts it afresh.
std::optional<ScopedGdiplus> WindowlessGdiplus;

}  // namespace

int QOR_BeginWindowless() {
  ResetImageSlotTable();
  WindowlessGdiplus.reset();
  return WindowlessGdiplus.emplace().ok() ? 0 : 1;
}

void QOR_EndWindowless() { WindowlessGdiplus.reset(); }

int QOR_CreateWindowlessImage(int slot, int width, int height) {
  if (slot < 0 || slot >= ImageSlotCount) return 4;
  if (ImageSlots[slot].inUse) return 1;
  if (!QOR_ImageBufferFits(32, width, height)) return 3;
  StartUnzoomedSlot(slot, width, height);
  void* pixels = nullptr;
  if (!MakeSlotPixelStore(ImageSlots[slot], nullptr, 32, width, height, pixels)) return 3;
  BindSlotPixels(slot, 32, width, height, pixels);
  return 0;
}

void QOR_DestroyWindowlessImage(int slot) {
  if (!IsImage(slot) || ImageSlots[slot].window) return;
  ImageSlot& s = ImageSlots[slot];
  HDC memoryDC = static_cast<HDC>(s.memoryDC);
  if (memoryDC && s.previousBitmap) SelectObject(memoryDC, static_cast<HGDIOBJ>(s.previousBitmap));
  if (s.dib) DeleteObject(static_cast<HGDIOBJ>(s.dib));
  if (memoryDC) DeleteDC(memoryDC);
  UnbindSlotPixels(slot);
  s = ImageSlot{};
}
