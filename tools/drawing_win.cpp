// Drawing and painting: colours, figures, fill and test patterns, from the image window's tools menu.
#include "tools/image_tools_win.h"

bool RunDrawingTool(HWND, int, int) { return false; }
