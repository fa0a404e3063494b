// Placeholder for the image clipboard until it is built: nothing is copied
// or pasted, and a bitmap handed over is released.
#include "core/framework_win.h"
#include "core/subsystems_win.h"
#include "image/image_slots_win.h"

void CopyBitmapToCurrentImage(HBITMAP bitmap) { DeleteObject(bitmap); }

int CopyImageToClipboard(int) { return 1; }

int PasteClipboardIntoImage(int, int, int) { return 1; }
