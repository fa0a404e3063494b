// The image window: its procedure, menus and commands.
#pragma once

#include <windows.h>

LRESULT CALLBACK ImageWindowProc(HWND, UINT, WPARAM, LPARAM);

// The window menu (right click) and the tools menu (Ctrl+right or middle
// click) of an image slot, built anew for each use; the caller destroys them.
HMENU BuildImageMenu(int slot);
HMENU BuildToolsMenu(int slot);

// Carries out a WM_COMMAND of an image window (`id` its low 16 bits).
void RunImageWindowCommand(HWND window, int id);

// The commands that the image tools, a layer above the image windows, serve:
// the tools menu's entries, and placing a paste by a pick. The wiring fills
// these in when it resets the process state; while an entry is null a tool
// command does nothing and a paste to be placed is not made.
struct ImageToolServices {
  bool (*runTool)(HWND window, int slot, int id) = nullptr;
  // As the pickers: 0 picked, non-zero cancelled or not started.
  int (*pickPlacement)(int slot, int width, int height, int& x, int& y) = nullptr;
};
extern ImageToolServices ImageTools;
