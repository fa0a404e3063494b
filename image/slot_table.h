// The 256 image slots, their pixel addresses and the current-image selection.
// Platform-free: the window and GDI handles are kept as opaque pointers here
// and used as such only by the Win32 code.
#pragma once

#include <cstdint>

#include "qorlib.h"

struct ImageSlot {
  int inUse;            // 1 while the slot holds an image
  int bits;             // 8 or 32
  int width;            // pixels, at least 1
  int height;
  int clientWidth;      // width * zoom / 100
  int clientHeight;
  int zoom;             // percent, at least 1
  int screenFit;        // 1: within the screen; 0: free limits
  void* window;         // HWND
  void* memoryDC;       // HDC holding the DIB section
  void* windowDC;       // HDC of the window (class-owned)
  void* dib;            // HBITMAP owning the pixels
  void* previousBitmap; // HBITMAP put back into memoryDC before destruction
  char* title;          // heap copy, owned by the slot
  int pendingKey;       // a plain key pressed in the window, for the program to take
};

constexpr int ImageSlotCount = 256;
extern ImageSlot ImageSlots[ImageSlotCount];
extern uint32_t* ImageBits[ImageSlotCount];
extern uint8_t* ImageBits8[ImageSlotCount];
// CurrentImage and the selection history are declared in qorlib.h, beside
// the inline QOR_SelectImage.

inline bool IsImage(int slot) {
  return slot >= 0 && slot < ImageSlotCount && ImageSlots[slot].inUse;
}

// Marks every slot free and clears the selection and its history.
void ResetImageSlotTable();
// Brings the slot's view (qor_internal::SlotViews), which the inline selection and
// pixel operations use, and its published window (SharedWindows) in step
// with its record; call after anything that changes a slot's use, size or
// buffer.
void SyncSlotView(int slot);

int RestoreImageSelection();

// The whole selection (current image and history), to be put back exactly
// after an operation that selects images of its own.
struct SavedSelection {
  long image;
  uint64_t history;
};
inline SavedSelection SaveSelection() { return {CurrentImage, qor_internal::SelectionHistory}; }
inline void PutSelectionBack(const SavedSelection& saved) {
  CurrentImage = saved.image;
  qor_internal::SelectionHistory = saved.history;
}

// Creates an image in the lowest slot where creation succeeds: tries
// create(0), create(1), ... and returns the slot where it gave 0. Only result
// 1 (slot in use) moves on to the next slot; any other failure would fail in
// every slot alike, so it ends the search at once. -1 when no slot took it.
template <typename Create>
int CreateInLowestSlot(Create create) {
  for (int slot = 0; slot < ImageSlotCount; ++slot) {
    const int result = create(slot);
    if (result == 0) return slot;
    if (result != 1) return -1;
  }
  return -1;
}

// The record of an image shown at its own size (a windowless image, an
// attached buffer): every field cleared, zoom 100 and the client size the
// pixel size.
void StartUnzoomedSlot(int slot, int width, int height);
// The common last step of every creation: stores the buffer address and the
// pixel size, marks the slot in use and selects it. Checks nothing.
void BindSlotPixels(int slot, int bits, int width, int height, void* pixels);
// Marks the slot free and forgets its buffer address.
void UnbindSlotPixels(int slot);

// Zeroes every byte of the slot's buffer, 8-bit row padding included.
// Nothing happens for a free slot or one without a buffer.
void ClearImagePixels(int slot);
