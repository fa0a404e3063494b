// Image processing from the image window's tools menu: invert, flips,
// quarter turns, rescaling and clipping. The pixel work is platform-free
// (tools/processing.h); rescaling and the clip copy are the platform's.
#include "tools/image_tools_win.h"

#include <cstdint>
#include <memory>
#include <new>

#include "core/commands.h"
#include "core/scoped_win.h"
#include "image/image_block.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "tools/picking_win.h"
#include "tools/processing.h"

namespace {

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// Invert and the flips work in place on the pixel buffer and leave the
// current image alone. GDI drawing into the buffer is finished first.
void InPlace(HWND window, void (*pass)(const qor_internal::PixelView&)) {
  const int slot = FindImageByWindow(window);
  if (slot < 0) return;
  GdiFlush();
  pass(qor_internal::SlotViews[slot].pixels);
  Redraw(window);
}

// A quarter turn: a packed copy of the pixels, the slot resized to h x w,
// the copy turned into the new buffer. A copy that cannot be made, or a
// resize that fails, leaves the image as it was.
void Rotate(HWND window, QuarterTurn turn) {
  const int slot = SelectImageByWindow(window);
  if (slot < 0) return;
  const int w = ImageSlots[slot].width, h = ImageSlots[slot].height, bits = ImageSlots[slot].bits;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * (bits / 8);  // within the buffer's 1 GiB
  std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[bytes]);
  if (!packed) return;
  GdiFlush();
  ReadImageBlock(packed.get(), 0, 0, w, h);
  if (QOR_ResizeImage(slot, h, w) != 0) return;
  // The resize made a new buffer and a new window.
  RotatePackedPixels(packed.get(), bits, w, h, qor_internal::SlotViews[slot].pixels, turn);
  Redraw(SlotWindow(slot));
}

// Rescaling by k per mille: a copy of the picture first, then the resize,
// then the copy stretched onto the new buffer with the stretch mode the
// resize kept. Without a copy nothing is resized.
void Rescale(HWND window, int perMille) {
  const int slot = SelectImageByWindow(window);
  if (slot < 0) return;
  const int w = ImageSlots[slot].width, h = ImageSlots[slot].height;
  const HDC source = SlotMemoryDC(slot);
  ScopedMemoryDC copy(source);
  ScopedGdiObject bitmap(copy ? CreateCompatibleBitmap(source, w, h) : nullptr);
  if (!bitmap) return;
  ScopedSelect selected(copy.get(), bitmap.get());
  if (!BitBlt(copy.get(), 0, 0, w, h, source, 0, 0, SRCCOPY)) return;

  const int newWidth = RescaledLength(w, perMille), newHeight = RescaledLength(h, perMille);
  if (QOR_ResizeImage(slot, newWidth, newHeight) != 0) return;
  StretchBlt(SlotMemoryDC(slot), 0, 0, newWidth, newHeight, copy.get(), 0, 0, w, h, SRCCOPY);
  GdiFlush();
  Redraw(SlotWindow(slot));
}

// The lowest slot where an image of the clip's size and depth can be made;
// it becomes the current image. -1 when none could be made.
int CreateClipImage(const ClipPlan& plan, int bits) {
  return CreateInLowestSlot([&](int slot) {
    return bits == 8 ? QOR_CreateImage8(slot, plan.title, 0, 0, plan.width, plan.height, 100)
                     : QOR_CreateImage(slot, plan.title, 0, 0, plan.width, plan.height, 100);
  });
}

// A picked rectangle copied into a new image window titled by its corners.
void Clip(HWND window) {
  const int slot = FindImageByWindow(window);
  if (slot < 0) return;
  int x0, y0, x1, y1;
  if (PickRectangle(slot, x0, y0, x1, y1) != 0 || !ReclaimWindowImage(slot, window)) return;
  const int bits = ImageSlots[slot].bits;
  // The colour table is read while the source is sure to be there; making
  // the clip's window serves messages.
  RGBQUAD colours[256] = {};
  if (bits == 8) GetDIBColorTable(SlotMemoryDC(slot), 0, 256, colours);

  const ClipPlan plan = PlanClip(x0, y0, x1, y1);
  const int clip = CreateClipImage(plan, bits);
  if (clip < 0) return;
  if (bits == 8) SetDIBColorTable(SlotMemoryDC(clip), 0, 256, colours);
  if (IsImage(slot) && ImageSlots[slot].window == window) {
    BitBlt(SlotMemoryDC(clip), 0, 0, plan.width, plan.height, SlotMemoryDC(slot), x0, y0, SRCCOPY);
    GdiFlush();
  }
  QOR_UpdateImage(clip);  // the current image since its creation
}

}  // namespace

bool RunProcessingTool(HWND window, int, int id) {
  switch (id) {
    case CommandInvert: InPlace(window, InvertPixels); return true;
    case CommandFlipHorizontal: InPlace(window, FlipPixelsHorizontally); return true;
    case CommandFlipVertical: InPlace(window, FlipPixelsVertically); return true;
    case CommandRotateRight: Rotate(window, QuarterTurn::Clockwise); return true;
    case CommandRotateLeft: Rotate(window, QuarterTurn::CounterClockwise); return true;
    case CommandSize50: Rescale(window, 500); return true;
    case CommandSize70: Rescale(window, 707); return true;
    case CommandSize141: Rescale(window, 1414); return true;
    case CommandSize200: Rescale(window, 2000); return true;
    case CommandClipping: Clip(window); return true;
    default: return false;
  }
}
