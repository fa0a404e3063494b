// Placeholder for image file loading and clipboard bitmaps until they are built.
#include "core/framework_win.h"
#include "core/subsystems_win.h"

int LoadImageIntoCurrent(const char*, const wchar_t*, int, int) { return 1; }
void CopyBitmapToCurrentImage(HBITMAP bitmap) { DeleteObject(bitmap); }
