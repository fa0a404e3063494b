#include "boxes/boxes_win.h"

#include "tools/picking_win.h"

void ShowOneItemMenu(HWND window, int id, const char* text) {
  if (PickMode.load() != 0) return;  // every popup stays shut while a pick waits
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  AddMenuItem(menu, 0, 0, id, text);
  POINT at;
  GetCursorPos(&at);
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
  DestroyMenu(menu);
}
