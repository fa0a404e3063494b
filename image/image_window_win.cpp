// The image window's messages that the slots rely on: painting from the
// slot, closing, a fixed size and snapping.
#include "core/framework_win.h"

#include "core/subsystems_win.h"
#include "image/image_slots_win.h"
#include "qorlib.h"

LRESULT CALLBACK ImageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      // A window whose slot is still being made, or already freed, shows its background.
      const int slot = FindImageByWindow(window);
      if (slot >= 0) QOR_UpdateImage(slot);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_CLOSE: {
      const int slot = FindImageByWindow(window);
      if (slot >= 0) QOR_DestroyImage(slot);
      else DestroyWindow(window);
      return 0;
    }
    case WM_MOVE: RebuildEdgeList(); return 0;
    case WM_SIZING: KeepWindowSize(reinterpret_cast<RECT*>(lParam), window); return TRUE;
    case WM_MOVING: SnapMovingRect(reinterpret_cast<RECT*>(lParam), window); return TRUE;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}
