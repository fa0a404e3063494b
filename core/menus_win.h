// Menus built by position from ANSI texts, and popup menus at the cursor.
#pragma once

#include <windows.h>

// State 0 enabled, 3 greyed and disabled, 8 checked; at most 255 characters.
void AddMenuItem(HMENU menu, int position, int state, int id, const char* text);
void AddMenuSeparator(HMENU menu, int position);
void AddSubmenu(HMENU menu, HMENU submenu, int position, const char* text);

// Shows `menu` at the cursor for `window` and destroys it afterwards; the
// choice reaches the window as a WM_COMMAND. While a pick waits for clicks
// nothing shows (the menu is only destroyed).
void ShowPopupMenuAtCursor(HWND window, HMENU menu);
// The same for a menu of one item.
void ShowOneItemMenu(HWND window, int id, const char* text);
