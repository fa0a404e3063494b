// The image clipboard.
#pragma once

#include <windows.h>

#include <cstdint>

// Copy, Cut and Paste of the image windows are declared with the slots
// (image/image_slots_win.h). Copy puts one CF_DIB: 24 bits for a 32-bit
// image, 8 bits with its colour table for an 8-bit one; a block too large is
// told to the user as "No enough memory for copy". Paste centres a placed
// picture on the picked point, and an 8-bit DIB's colour table replaces the
// first entries of an 8-bit image's table.

// The clipboard's picture (CF_DIB, or CF_BITMAP when no DIB is offered) as
// a bitmap compatible with the screen that the caller owns, or null; a DIB of
// 8 bits or fewer also gives its colour table (at most 256 0x00RRGGBB
// entries) and their count.
HBITMAP GetClipboardBitmap(uint32_t* colours, int* count);
// RequestCodePasteBitmap on the worker: copies the bitmap (which it then deletes) to
// (0, 0) of the slot if it is still an image, and gives back the selection
// that the slot's creation took.
void CopyBitmapToImage(int slot, HBITMAP bitmap);
