// Placeholder for clipboard bitmaps until the image clipboard is built.
#include "core/framework_win.h"
#include "core/subsystems_win.h"

void CopyBitmapToCurrentImage(HBITMAP bitmap) { DeleteObject(bitmap); }
