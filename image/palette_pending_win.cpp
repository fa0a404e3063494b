// Placeholder for the palette access of the image slots until they are built.
#include "core/framework_win.h"

#include "image/image_files_win.h"
#include "image/slot_table.h"

int SetCurrentPalette(const uint32_t* colours, int count) {
  if (!IsImage(CurrentImage)) return 1;
  const ImageSlot& s = ImageSlots[CurrentImage];
  if (s.bits != 8) return 2;
  // GDI works on the table of the DIB selected into the memory DC. The cast needs no conversion:
  // an RGBQUAD lies in memory as blue, green, red, reserved, just like a little-endian 0x00RRGGBB
  // word.
  SetDIBColorTable(static_cast<HDC>(s.memoryDC), 0, static_cast<UINT>(count),
                   reinterpret_cast<const RGBQUAD*>(colours));
  return 0;
}

int GetCurrentPalette(uint32_t* colours) {
  if (!IsImage(CurrentImage)) return 1;
  const ImageSlot& s = ImageSlots[CurrentImage];
  if (s.bits != 8) return 2;
  GetDIBColorTable(static_cast<HDC>(s.memoryDC), 0, 256, reinterpret_cast<RGBQUAD*>(colours));
  return 0;
}
