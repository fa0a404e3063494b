// Images without windows and the GDI+ session around them, for work done
// from the command line before any window opens.
#include "qorlib.h"

#include <windows.h>

#include <cstring>

#include "core/gdiplus_win.h"
#include "image/dib_win.h"
#include "image/slot_table.h"

namespace {

ULONG_PTR GdiplusToken = 0;

}  // namespace

// Returns 0, or 1 when GDI+ does not start. The table reset only clears records and frees no
// bitmap or DC, so images made earlier must be destroyed first.
int QOR_BeginWindowless() {
  ResetImageSlotTable();
  Gdiplus::GdiplusStartupInput input;
  return Gdiplus::GdiplusStartup(&GdiplusToken, &input, nullptr) == Gdiplus::Ok ? 0 : 1;
}

void QOR_EndWindowless() {
  if (GdiplusToken) Gdiplus::GdiplusShutdown(GdiplusToken);
  // Zeroing the token makes a second call do nothing.
  GdiplusToken = 0;
}

int QOR_CreateWindowlessImage(int slot, int width, int height) {
  if (slot < 0 || slot >= ImageSlotCount) return 4;
  if (ImageSlots[slot].inUse) return 1;
  if (!QOR_ImageBufferFits(32, width, height)) return 3;
  TopDownDibInfo info = DescribeTopDownDib(32, width, height);
  void* pixels = nullptr;
  HBITMAP dib = CreateTopDownDib(info, &pixels);
  HDC memoryDC = dib ? CreateCompatibleDC(nullptr) : nullptr;
  if (!memoryDC) {
    if (dib) DeleteObject(dib);
    return 3;
  }
  // The drawing settings of an image window's memory DC.
  SetStretchBltMode(memoryDC, COLORONCOLOR);
  SetBrushOrgEx(memoryDC, 0, 0, nullptr);
  ImageSlot& s = ImageSlots[slot];
  s = ImageSlot{};
  s.zoom = 100;
  s.clientWidth = width;
  s.clientHeight = height;
  s.memoryDC = memoryDC;
  s.dib = dib;
  // The DC's own bitmap is kept because GDI does not delete a bitmap that is still selected;
  // destruction puts it back first.
  s.previousBitmap = SelectObject(memoryDC, dib);
  std::memset(pixels, 0, static_cast<size_t>(QOR_ImageBufferBytes(32, width, height)));
  // Comes after the record is filled and the pixels are zeroed, since this marks the slot in use
  // and publishes its view.
  BindSlotPixels(slot, 32, width, height, pixels);
  return 0;
}

void QOR_DestroyWindowlessImage(int slot) {
  // A slot that has a window is left untouched.
  if (!IsImage(slot) || ImageSlots[slot].window) return;
  ImageSlot& s = ImageSlots[slot];
  HDC memoryDC = static_cast<HDC>(s.memoryDC);
  if (memoryDC && s.previousBitmap) SelectObject(memoryDC, static_cast<HGDIOBJ>(s.previousBitmap));
  if (s.dib) DeleteObject(static_cast<HGDIOBJ>(s.dib));
  if (memoryDC) DeleteDC(memoryDC);
  // Clears the in-use flag, pixel pointers and view, but not the current selection; the record
  // with its now stale handles is wiped after it.
  UnbindSlotPixels(slot);
  s = ImageSlot{};
}
