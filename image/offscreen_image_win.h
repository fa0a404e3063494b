// 32-bit images without a window, for work that opens none (the composer's
// windowless render). Each is a zeroed DIB section in a memory device
// context, as an image window's is, so that a picture loads into it exactly
// as into a window's image. Creation makes it the current image.
#pragma once

// 0; 1 the slot is in use; 3 it cannot be made; 4 slot outside 0..255.
int CreateOffscreenImage(int slot, int width, int height);
// Frees a slot made by CreateOffscreenImage; the selection stays as it is.
void DestroyOffscreenImage(int slot);
