// The 256 image slots, their pixel addresses and the current-image selection.
// Platform-free: the window and GDI handles are kept as opaque pointers here
// and used as such only by the Win32 code.
#pragma once

#include <cstdint>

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
};

constexpr int ImageSlotCount = 256;
extern ImageSlot ImageSlots[ImageSlotCount];
extern uint32_t* ImageBits[ImageSlotCount];
extern uint8_t* ImageBits8[ImageSlotCount];
extern int CurrentImage;
extern int SelectionHistory[8];

// Bytes per row of an 8-bit image: rows are padded to a multiple of 4.
constexpr int ImageStride8(int width) { return (width + 3) & ~3; }
// Bytes of a slot's pixel buffer.
inline int64_t ImageBufferBytes(int bits, int width, int height) {
  return bits == 32 ? int64_t{width} * 4 * height : int64_t{ImageStride8(width)} * height;
}

inline bool IsImage(int slot) {
  return slot >= 0 && slot < ImageSlotCount && ImageSlots[slot].inUse;
}

// Marks every slot free and clears the selection and its history.
void ResetImageSlotTable();
// Points the inline pixel operations at the current image again; call after
// anything that changes CurrentImage or the current slot's buffer or use.
void SyncPixelView();

int QOR_SelectImage(int slot);
int RestoreImageSelection();
