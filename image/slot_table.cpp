/*
 * Holds the image slots' records, pixel pointers and current selection, and keeps a compact view
 * of each slot in step with its record. Binding fills the record, marks it in use, refreshes the
 * view and selects the slot; unbinding clears the flag and pointers and refreshes again. Code that
 * changes a slot's size, depth, buffer or use must call the sync afterwards, or the view goes
 * stale.
 */
#include "image/slot_table.h"

#include <cstring>

#include "core/runtime_state.h"
#include "qorlib.h"

ImageSlot ImageSlots[ImageSlotCount];
uint32_t* ImageBits[ImageSlotCount];
uint8_t* ImageBits8[ImageSlotCount];
long CurrentImage;
uint64_t qor_internal::SelectionHistory;
qor_internal::SlotView qor_internal::SlotViews[ImageSlotCount];

static_assert(ImageSlotCount == 256, "the inline selection's table and history hold slots 0..255");
static_assert(ImageSlotCount == SharedWindowTable::Slots, "every slot's window is published");

void ResetImageSlotTable() {
  for (ImageSlot& s : ImageSlots) s.inUse = 0;
  for (qor_internal::SlotView& v : qor_internal::SlotViews) v = qor_internal::SlotView{};
  CurrentImage = 0;
  qor_internal::SelectionHistory = 0;
}

void SyncSlotView(int slot) {
  if (slot < 0 || slot >= ImageSlotCount) return;
  qor_internal::SlotView v{};
  if (ImageSlots[slot].inUse) {
    const ImageSlot& s = ImageSlots[slot];
    v.inUse = 1;
    v.pixels.width = static_cast<unsigned long>(s.width);
    v.pixels.height = static_cast<unsigned long>(s.height);
    v.pixels.stride8 = static_cast<unsigned long>(QOR_ImageStride8(s.width));
    if (s.bits == 32) v.pixels.bits32 = ImageBits[slot];
    else v.pixels.bits8 = ImageBits8[slot];
    if (!v.pixels.bits32 && !v.pixels.bits8) v.pixels.width = v.pixels.height = 0;  // no buffer: touch nothing
  }
  qor_internal::SlotViews[slot] = v;
  // Bound after its window was made, unbound before the window goes.
  SharedWindows.image[slot].store(v.inUse ? ImageSlots[slot].window : nullptr, std::memory_order_release);
}

int QOR_GetImageWidth(int slot) { return IsImage(slot) ? ImageSlots[slot].width : 0; }
int QOR_GetImageHeight(int slot) { return IsImage(slot) ? ImageSlots[slot].height : 0; }

// Steps back to the slot in the history's low byte, or returns 1 and changes nothing if that slot
// holds no image. A history ending in 0x0503 selects slot 3 and leaves 5 as the next to restore.
int RestoreImageSelection() {
  uint64_t& history = qor_internal::SelectionHistory;
  const int previous = static_cast<int>(history & 0xFF);
  if (!IsImage(previous)) return 1;
  CurrentImage = previous;
  // Popping keeps the oldest entry: it moves down and also stays in place.
  history = history >> 8 | (history & 0xFF00000000000000u);
  return 0;
}

void StartUnzoomedSlot(int slot, int width, int height) {
  ImageSlot& s = ImageSlots[slot];
  // Overwrites the whole record, so handles it held must have been released before.
  s = ImageSlot{};
  s.zoom = 100;
  s.clientWidth = width;
  s.clientHeight = height;
}

void BindSlotPixels(int slot, int bits, int width, int height, void* pixels) {
  ImageSlot& s = ImageSlots[slot];
  s.bits = bits;
  s.width = width;
  s.height = height;
  // Both pointers take the same buffer whatever the depth; `bits` decides which one the view
  // exposes.
  ImageBits[slot] = static_cast<uint32_t*>(pixels);
  ImageBits8[slot] = static_cast<uint8_t*>(pixels);
  s.inUse = 1;
  SyncSlotView(slot);
  QOR_SelectImage(slot);
}

// The flag must drop before the sync, which then publishes an empty view and a null window. The
// buffer is not freed, and CurrentImage is left as it is.
void UnbindSlotPixels(int slot) {
  ImageSlots[slot].inUse = 0;
  ImageBits[slot] = nullptr;
  ImageBits8[slot] = nullptr;
  SyncSlotView(slot);
}

void ClearImagePixels(int slot) {
  if (!IsImage(slot) || !ImageBits8[slot]) return;
  const ImageSlot& s = ImageSlots[slot];
  std::memset(ImageBits8[slot], 0, static_cast<size_t>(QOR_ImageBufferBytes(s.bits, s.width, s.height)));
}

// Returns 0, 1 for a slot in use, 3 for an unusable depth, size or buffer, and 4 for a slot out of
// range. Sizes below 1 become 1, so the buffer must hold at least one pixel. It stays the caller's
// to free, after detaching.
int QOR_AttachImageBuffer(int slot, int bits, int width, int height, void* pixels) {
  if (slot < 0 || slot >= ImageSlotCount) return 4;
  if (ImageSlots[slot].inUse) return 1;
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if ((bits != 8 && bits != 32) || !pixels || !QOR_ImageBufferFits(bits, width, height)) return 3;
  StartUnzoomedSlot(slot, width, height);
  BindSlotPixels(slot, bits, width, height, pixels);
  return 0;
}

int QOR_DetachImageBuffer(int slot) {
  if (!IsImage(slot)) return 1;
  UnbindSlotPixels(slot);
  return 0;
}
