// Images through the clipboard as device-independent bitmaps: Copy and Cut
// put one CF_DIB, Paste reads CF_DIB (or CF_BITMAP) into an image, and the
// main window's Paste hands a read bitmap to the worker.

#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "core/clipboard_win.h"
#include "core/scoped_win.h"
#include "image/clipboard_dib.h"
#include "image/image_clipboard_win.h"
#include "image/image_slots_win.h"
#include "image/image_window_win.h"
#include "image/slot_table.h"
#include "image/top_bytes.h"
#include "qorlib.h"

static_assert(sizeof(DibHeader) == sizeof(BITMAPINFOHEADER));
static_assert(offsetof(DibHeader, bitCount) == offsetof(BITMAPINFOHEADER, biBitCount));
static_assert(offsetof(DibHeader, coloursUsed) == offsetof(BITMAPINFOHEADER, biClrUsed));
static_assert(offsetof(DibInfo, entries) == offsetof(BITMAPINFO, bmiColors));
static_assert(DibColourMasks == BI_BITFIELDS && DibUncompressed == BI_RGB);

namespace {

// Copies a bitmap at its own size into the slot's pixels at (x, y), clipped
// by the image, and keeps the 32-bit layout's top bytes 0.
void DrawBitmapIntoSlot(int slot, HBITMAP bitmap, int x, int y) {
  BITMAP size{};
  if (!GetObjectW(bitmap, sizeof size, &size)) return;
  {
    ScopedMemoryDC source(SlotMemoryDC(slot));
    if (!source) return;
    ScopedSelect selected(source.get(), bitmap);
    BitBlt(SlotMemoryDC(slot), x, y, size.bmWidth, size.bmHeight, source.get(), 0, 0, SRCCOPY);
  }
  GdiFlush();
  const ImageSlot& s = ImageSlots[slot];
  if (s.bits == 32 && ImageBits[slot])
    ClearTopBytes(ImageBits[slot], s.width, s.height, x, y, size.bmWidth, size.bmHeight);
}

// A bitmap compatible with the screen made from a checked CF_DIB block, with
// the block's colour table for the caller; null when the block is refused.
HBITMAP BitmapFromDibBlock(HANDLE data, uint32_t* colours, int* count) {
  const auto* block = static_cast<const uint8_t*>(GlobalLock(data));
  if (!block) return nullptr;
  ClipboardDib dib;
  HBITMAP bitmap = nullptr;
  if (ReadClipboardDib(block, GlobalSize(data), &dib) == DibUsable) {
    // Run-length and masked pixels are decoded here, not by the system:
    // its conversion widens 5- and 6-bit channels by shifting alone.
    const uint8_t* pixels = block + dib.pixelOffset;
    std::vector<uint8_t> decoded;
    if (dib.rows != DibRows::AsTheyAre) {
      try {
        decoded.resize(static_cast<size_t>(dib.decodedBytes));
        DecodeClipboardDib(block, dib, decoded.data());
        pixels = decoded.data();
      } catch (const std::bad_alloc&) {
        pixels = nullptr;
      }
    }
    ScopedWindowDC screen(nullptr);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(&dib.info);
    if (pixels)
      bitmap = CreateDIBitmap(screen.get(), &info->bmiHeader, CBM_INIT, pixels, info, DIB_RGB_COLORS);
    if (bitmap) {
      for (int i = 0; i < dib.paletteCount; ++i) colours[i] = dib.info.entries[i];
      *count = dib.paletteCount;
    }
  }
  GlobalUnlock(data);
  return bitmap;
}

// A copy, at its own size, of a bitmap the clipboard owns.
HBITMAP CopyOfClipboardBitmap(HBITMAP owned) {
  BITMAP size{};
  if (!owned || !GetObjectW(owned, sizeof size, &size)) return nullptr;
  ScopedWindowDC screen(nullptr);
  ScopedGdiObject copy(CreateCompatibleBitmap(screen.get(), size.bmWidth, size.bmHeight));
  ScopedMemoryDC from(screen.get()), to(screen.get());
  if (!copy || !from || !to) return nullptr;
  ScopedSelect fromSelected(from.get(), owned), toSelected(to.get(), copy.get());
  if (!BitBlt(to.get(), 0, 0, size.bmWidth, size.bmHeight, from.get(), 0, 0, SRCCOPY)) return nullptr;
  return static_cast<HBITMAP>(copy.release());
}

}  // namespace

// 0 copied, and only then was the clipboard's content replaced; otherwise a
// ClipboardResult (ClipboardFillFailed for a slot without an image).
int CopyImageToClipboard(int slot) {
  if (!IsImage(slot)) return ClipboardFillFailed;
  const ImageSlot& s = ImageSlots[slot];
  ClipboardDibPlan plan;
  const int planned = PlanClipboardDib(s.bits, s.width, s.height, &plan);
  if (planned == 1) return ClipboardFillFailed;
  const int result =
      planned == 2 ? ClipboardNoMemory
                   : PutClipboardBlock(CF_DIB, static_cast<size_t>(plan.blockBytes), [&](void* block) {
                       auto* bytes = static_cast<uint8_t*>(block);
                       std::memcpy(bytes, &plan.header, sizeof plan.header);
                       if (s.bits == 8 &&
                           GetDIBColorTable(SlotMemoryDC(slot), 0, 256, reinterpret_cast<RGBQUAD*>(bytes + sizeof plan.header)) != 256)
                         return false;
                       GdiFlush();  // drawing may still be batched
                       const void* pixels = s.bits == 32 ? static_cast<const void*>(ImageBits[slot]) : ImageBits8[slot];
                       if (!pixels) return false;
                       PackClipboardRows(plan, pixels, bytes + plan.pixelOffset);
                       return true;
                     });
  if (result == ClipboardNoMemory) QOR_Pause("No enough memory for copy");
  return result;
}

HBITMAP GetClipboardBitmap(uint32_t* colours, int* count) {
  *count = 0;
  ScopedClipboard clipboard;
  if (!clipboard.open()) return nullptr;
  // A refused CF_DIB gives nothing: the system's CF_BITMAP would be made
  // from the same block.
  if (IsClipboardFormatAvailable(CF_DIB)) {
    HANDLE data = GetClipboardData(CF_DIB);
    return data ? BitmapFromDibBlock(data, colours, count) : nullptr;
  }
  if (IsClipboardFormatAvailable(CF_BITMAP))
    return CopyOfClipboardBitmap(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
  return nullptr;
}

int PasteClipboardIntoImage(int slot, int x, int y) {
  if (!IsImage(slot)) return 1;
  uint32_t colours[256];
  int count = 0;
  ScopedGdiObject bitmap(GetClipboardBitmap(colours, &count));
  BITMAP size{};
  if (!bitmap || !GetObjectW(bitmap.get(), sizeof size, &size)) return 1;
  if (x == -1 || y == -1) {
    const HWND window = SlotWindow(slot);
    int px = 0, py = 0;
    if (!ImageTools.pickPlacement || ImageTools.pickPlacement(slot, size.bmWidth, size.bmHeight, px, py) != 0)
      return 1;
    // Closing the window while placing frees the slot and its device context.
    if (!IsImage(slot) || SlotWindow(slot) != window) return 1;
    x = px - size.bmWidth / 2;
    y = py - size.bmHeight / 2;
  }
  if (count > 0 && ImageSlots[slot].bits == 8)
    SetDIBColorTable(SlotMemoryDC(slot), 0, static_cast<UINT>(count), reinterpret_cast<const RGBQUAD*>(colours));
  DrawBitmapIntoSlot(slot, static_cast<HBITMAP>(bitmap.get()), x, y);
  InvalidateRect(SlotWindow(slot), nullptr, FALSE);
  return 0;
}

void CopyBitmapToImage(int slot, HBITMAP bitmap) {
  ScopedGdiObject owned(bitmap);
  if (!IsImage(slot)) return;
  DrawBitmapIntoSlot(slot, bitmap, 0, 0);
  // The image's creation selected it: give the selection back, unless
  // something selected another image since.
  if (CurrentImage == slot) RestoreImageSelection();
}
