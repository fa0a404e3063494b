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
    v.width = static_cast<unsigned long>(s.width);
    v.height = static_cast<unsigned long>(s.height);
    v.stride8 = static_cast<unsigned long>(ImageStride8(s.width));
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

void BindSlotPixels(int slot, int bits, int width, int height, void* pixels) {
  ImageSlot& s = ImageSlots[slot];
  s.bits = bits;
  s.width = width;
  s.height = height;
  ImageBits[slot] = static_cast<uint32_t*>(pixels);
  ImageBits8[slot] = static_cast<uint8_t*>(pixels);
  s.inUse = 1;
  QOR_SelectImage(slot);
}

void UnbindSlotPixels(int slot) {
  ImageSlots[slot].inUse = 0;
  ImageBits[slot] = nullptr;
  ImageBits8[slot] = nullptr;
  SyncPixelView();
}

int AttachSlotBuffer(int slot, int bits, int width, int height, void* pixels) {
  if (slot < 0 || slot >= ImageSlotCount) return 4;
  if (ImageSlots[slot].inUse) return 1;
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if ((bits != 8 && bits != 32) || !pixels || !ImageBufferFits(bits, width, height)) return 3;
  ImageSlot& s = ImageSlots[slot];
  s = ImageSlot{};
  s.zoom = 100;
  s.clientWidth = width;
  s.clientHeight = height;
  BindSlotPixels(slot, bits, width, height, pixels);
  return 0;
}

int DetachSlotBuffer(int slot) {
  if (!IsImage(slot)) return 1;
  UnbindSlotPixels(slot);
  return 0;
}
