// Image processing: invert, flips, rotations, rescaling and clipping, from the image window's tools menu.
#include "tools/image_tools_win.h"

bool RunProcessingTool(HWND, int, int) { return false; }
