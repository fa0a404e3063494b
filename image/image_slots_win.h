// The image slots' Win32 operations beyond the public ones.
#pragma once

#include <windows.h>

#include <cstdint>

#include "image/fit.h"
#include "image/slot_table.h"
#include "qorlib.h"

// A slot's Win32 records with their types (the platform-free slot table
// keeps them untyped). The slot must be 0..255.
inline HWND SlotWindow(int slot) { return static_cast<HWND>(ImageSlots[slot].window); }
inline HDC SlotMemoryDC(int slot) { return static_cast<HDC>(ImageSlots[slot].memoryDC); }
inline HDC SlotWindowDC(int slot) { return static_cast<HDC>(ImageSlots[slot].windowDC); }

// Client-size limits of fit mode 1 (within the screen, no smaller than the
// system's least window) or 0 (free), from the current system metrics.
FitLimits GetFitLimits(int mode);

int SetImageZoom(int slot, int zoom);
int SetImageStretchMode(int slot, int mode);  // COLORONCOLOR or HALFTONE
void RefreshImageTitle(int slot);
// "%s(%d%%)" or "%s(%d%%)[8bit]" into 256 bytes; a long title is shortened,
// never splitting a double-byte character, so that the zoom and a "*" fit.
void FormatImageTitle(int zoom, const char* title, char* buffer, int bits);
constexpr int ImageTitleBufferSize = 256;

// The current image's colour table, as 0x00RRGGBB words (blue in the low
// byte). 0; 1 the current slot is free; 2 it is not 8-bit.
int SetCurrentPalette(const uint32_t* colours, int count);
int GetCurrentPalette(uint32_t* colours);  // 256 entries

HWND UsedImageWindow(int slot);  // null for a free slot
int CreateImageSlot(int slot, const char* title, int x, int y, int width, int height, int bits,
                    int screenFit, int zoom);

// The pixel store of a slot record, as every image has one: a memory DC
// compatible with `compatible` (an image window's DC, or null for a
// windowless image), with the drawing defaults, holding a zeroed top-down
// DIB section whose pixels land in `pixels`. Fills the record's memoryDC, dib
// and previousBitmap; false, with nothing made and the record untouched,
// when a part could not be made.
bool MakeSlotPixelStore(ImageSlot& s, HDC compatible, int bits, int width, int height, void*& pixels);

int FindImageByWindow(HWND window);    // slot or -1
int SelectImageByWindow(HWND window);  // slot or -1

// What the image window's commands and tools check after each wait that
// serves messages (a file dialogue, a pick, a typed line): the window they
// were chosen on may have closed. True while `slot` still holds the image
// shown in `window`; it is then the current image again, should another have
// become current meanwhile. False when the window lost its image.
inline bool ReclaimWindowImage(int slot, HWND window) {
  if (!IsImage(slot) || ImageSlots[slot].window != window) return false;
  if (CurrentImage != slot) QOR_SelectImage(slot);
  return true;
}

// The image clipboard, for the window menu's Cut, Copy and Paste.
// 0 copied; non-zero nothing was put on the clipboard (Cut then keeps the pixels).
int CopyImageToClipboard(int slot);
// Pastes the clipboard's picture into the slot with its top-left corner at
// (x, y); x = y = -1: the user places it. 0 pasted; non-zero nothing changed.
int PasteClipboardIntoImage(int slot, int x, int y);
