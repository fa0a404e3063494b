#include "image/slot_table.h"

#include <cstring>

#include "qorlib.h"

ImageSlot ImageSlots[ImageSlotCount];
uint32_t* ImageBits[ImageSlotCount];
uint8_t* ImageBits8[ImageSlotCount];
int CurrentImage;
int SelectionHistory[8];

void ResetImageSlotTable() {
  for (ImageSlot& s : ImageSlots) s.inUse = 0;
  CurrentImage = 0;
  std::memset(SelectionHistory, 0, sizeof SelectionHistory);
  SyncPixelView();
}

void SyncPixelView() {
  QOR_PixelView v{};
  if (IsImage(CurrentImage)) {
    const ImageSlot& s = ImageSlots[CurrentImage];
    v.width = static_cast<uint32_t>(s.width);
    v.height = static_cast<uint32_t>(s.height);
    v.stride8 = static_cast<uint32_t>(ImageStride8(s.width));
    if (s.bits == 32) v.bits32 = ImageBits[CurrentImage];
    else v.bits8 = ImageBits8[CurrentImage];
    if (!v.bits32 && !v.bits8) v.width = v.height = 0;  // no buffer: touch nothing
  }
  QOR_CurrentPixels = v;
}

int QOR_SelectImage(int slot) {
  if (!IsImage(slot)) return 1;
  std::memmove(SelectionHistory + 1, SelectionHistory, 7 * sizeof(int));
  SelectionHistory[0] = CurrentImage;
  CurrentImage = slot;
  SyncPixelView();
  return 0;
}

int RestoreImageSelection() {
  if (!IsImage(SelectionHistory[0])) return 1;
  CurrentImage = SelectionHistory[0];
  std::memmove(SelectionHistory, SelectionHistory + 1, 7 * sizeof(int));
  SyncPixelView();
  return 0;
}
