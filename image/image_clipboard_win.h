// The image clipboard. Include after "core/framework_win.h".
#pragma once

#include <windows.h>

#include <cstdint>

// Puts the slot's image on the clipboard as one CF_DIB (24 bits for a 32-bit
// image, 8 bits with its colour table for an 8-bit one). 0 copied, and only
// then was the clipboard's content replaced; otherwise a ClipboardResult
// (ClipboardFillFailed for a slot without an image). A block too large is
// told to the user as "No enough memory for copy".
int CopyImageToClipboard(int slot);
// Pastes the clipboard's picture into the slot with its top-left corner at
// (x, y), clipped by the image; x or y -1: the user places it, centred on the
// picked point. An 8-bit DIB's colour table replaces the first entries of an
// 8-bit image's table. 0 pasted; 1 nothing changed.
int PasteClipboardIntoImage(int slot, int x, int y);
// The clipboard's picture (CF_DIB, or CF_BITMAP when no DIB is offered) as
// a bitmap compatible with the screen that the caller owns, or null; a DIB of
// 8 bits or fewer also gives its colour table (at most 256 0x00RRGGBB
// entries) and their count.
HBITMAP GetClipboardBitmap(uint32_t* colours, int* count);
// Request 9004 on the worker: copies the bitmap (which it then deletes) to
// (0, 0) of the slot if it is still an image, and gives back the selection
// that the slot's creation took.
void CopyBitmapToImage(int slot, HBITMAP bitmap);
