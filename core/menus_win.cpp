/*
 * Fills menus entry by entry and shows popups that last for one showing. ShowPopupMenuAtCursor
 * takes over the menu it is given and destroys it whether or not it was shown, so callers build a
 * fresh one each time.
 */
#include "core/menus_win.h"

#include "core/runtime_state.h"
#include "core/text_encodings_win.h"

void AddMenuItem(HMENU menu, int position, int state, int id, const char* text) {
  wchar_t wide[256];
  AnsiToWide(text, wide, 256);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
  item.fType = MFT_STRING;
  item.fState = static_cast<UINT>(state);
  item.wID = static_cast<UINT>(id);
  // The menu copies the text, so this stack buffer need not outlive the call.
  item.dwTypeData = wide;
  InsertMenuItemW(menu, static_cast<UINT>(position), TRUE, &item);
}

void AddMenuSeparator(HMENU menu, int position) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE;
  item.fType = MFT_SEPARATOR;
  InsertMenuItemW(menu, static_cast<UINT>(position), TRUE, &item);
}

// Once inserted, `submenu` is destroyed along with `menu`; the caller must not destroy it too.
void AddSubmenu(HMENU menu, HMENU submenu, int position, const char* text) {
  wchar_t wide[256];
  AnsiToWide(text, wide, 256);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE;
  item.fType = MFT_STRING;
  item.hSubMenu = submenu;
  item.dwTypeData = wide;
  InsertMenuItemW(menu, static_cast<UINT>(position), TRUE, &item);
}

void ShowPopupMenuAtCursor(HWND window, HMENU menu) {
  if (!menu) return;
  if (PickMode.load() != 0) {  // every popup stays shut while a pick waits for clicks
    DestroyMenu(menu);
    return;
  }
  POINT at;
  GetCursorPos(&at);
  // Returns after the menu has closed; without TPM_RETURNCMD the choice is posted, so destroying
  // the menu next loses nothing.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
  DestroyMenu(menu);
}

void ShowOneItemMenu(HWND window, int id, const char* text) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  AddMenuItem(menu, 0, 0, id, text);
  ShowPopupMenuAtCursor(window, menu);
}
