// The image tools behind the image window's tools menu. Each entry point
// returns true when it handled `id`; `slot` is the image of `window`. They
// run on the worker thread, inside the image window procedure.
#pragma once

#include <windows.h>

bool RunInspectionTool(HWND window, int slot, int id);   // tools/inspection_win.cpp
bool RunTextDrawingTool(HWND window, int slot, int id);  // tools/text_drawing_win.cpp
bool RunProcessingTool(HWND window, int slot, int id);   // tools/processing_win.cpp
bool RunDrawingTool(HWND window, int slot, int id);      // tools/drawing_win.cpp
// The window menu's Zoom and Resize dialogues, asked in text window 0.
bool RunImageDialogue(HWND window, int slot, int id);    // tools/image_tools_win.cpp

// The colour dialogue's sixteen custom colours back to 0.
void ResetCustomColours();

// Hands a tool command to each of the above in turn; true once one took it.
// The image windows reach it through ImageTools (image/image_window_win.h),
// which the wiring fills in.
bool RunImageTool(HWND window, int slot, int id);

// The console's Colour: the drawing colours, one line each, into the current
// text window (tools/drawing_win.cpp).
void PrintDrawingColours();
