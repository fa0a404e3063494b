// The image window's menus and commands, beside its window procedure
// (ImageWindowProc, declared for the core in core/subsystems_win.h).
#pragma once

#include <windows.h>

// The window menu (right click) and the tools menu (Ctrl+right or middle
// click) of an image slot, built anew for each use; the caller destroys them.
HMENU BuildImageMenu(int slot);
HMENU BuildToolsMenu(int slot);

// Carries out a WM_COMMAND of an image window (`id` its low 16 bits).
void RunImageWindowCommand(HWND window, int id);
