// The image tools behind the image window's tools menu. Each entry point
// returns true when it handled `id`; `slot` is the image of `window`. They
// run on the worker thread, inside the image window procedure.
#pragma once

#include <windows.h>

bool RunInspectionTool(HWND window, int slot, int id);   // tools/inspection_win.cpp
bool RunTextDrawingTool(HWND window, int slot, int id);  // tools/text_drawing_win.cpp
bool RunProcessingTool(HWND window, int slot, int id);   // tools/processing_win.cpp
bool RunDrawingTool(HWND window, int slot, int id);      // tools/drawing_win.cpp

// Hands a tool command to each of the above in turn; true once one took it.
bool RunImageTool(HWND window, int slot, int id);
