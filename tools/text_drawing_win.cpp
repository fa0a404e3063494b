// Text into images: the built-in font and TrueType, from the image window's tools menu.
#include "tools/image_tools_win.h"

bool RunTextDrawingTool(HWND, int, int) { return false; }
