// Pixel readouts, line profiles and CrCb plots, from the image window's tools menu.
#include "tools/image_tools_win.h"

bool RunInspectionTool(HWND, int, int) { return false; }
