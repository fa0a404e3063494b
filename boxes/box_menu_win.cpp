#include "boxes/boxes_win.h"

void ShowOneItemMenu(HWND window, int id, const char* text) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  AddMenuItem(menu, 0, 0, id, text);
  POINT at;
  GetCursorPos(&at);
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
  DestroyMenu(menu);
}
