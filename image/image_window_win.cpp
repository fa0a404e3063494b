// The window procedure of the image windows: painting from the slot, a size
// locked to the zoom, snapping, keys, the two popup menus, the mouse for
// point picking, Ctrl+wheel zoom and dropped files.
#include "core/commands.h"
#include "core/foreground_win.h"
#include "core/menus_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "core/snapping_win.h"

#include <shellapi.h>

#include "core/input_wait.h"
#include "core/pick_input.h"
#include "image/file_names.h"
#include "image/image_files_win.h"
#include "image/image_slots_win.h"
#include "image/image_window_win.h"
#include "image/slot_table.h"
#include "image/window_rules.h"
#include "qorlib.h"

namespace {

void Post(HWND window, int command) { PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(command), 0); }

void ZoomBy(int slot, int (*step)(int)) {
  if (IsImage(slot)) SetImageZoom(slot, step(ImageSlots[slot].zoom));
}

// Ctrl held: the shortcuts; true when the key was one of them.
bool OnControlKey(HWND window, int slot, WPARAM key) {
  switch (key) {
    case 'X': Post(window, CommandCut); return true;
    case 'C': Post(window, CommandCopy); return true;
    case 'V': Post(window, CommandPasteTopLeft); return true;
    case 'Q': Post(window, CommandDestroyImage); return true;
    case 'R': Post(window, CommandClipping); return true;
    case VK_ADD: ZoomBy(slot, ZoomInStep); return true;
    case VK_SUBTRACT: ZoomBy(slot, ZoomOutStep); return true;
    case VK_NUMPAD0: SetImageZoom(slot, 100); return true;
    default: return false;
  }
}

void OnKeyDown(HWND window, WPARAM key) {
  if (PickMode.load() != 0) return;  // no shortcut acts while a pick waits
  const int slot = FindImageByWindow(window);
  if (GetKeyState(VK_CONTROL) < 0 && OnControlKey(window, slot, key)) return;
  switch (key) {
    case VK_TAB:
      SetImageStretchMode(slot, GetImageStretchMode(slot) == COLORONCOLOR ? HALFTONE : COLORONCOLOR);
      break;
    case VK_ESCAPE:
    case 'X':
    case 'S':
    case 'C': PostMessageW(MainWindow, WM_KEYDOWN, key, 0); break;  // posted: never wait for the main thread
    default:
      // Any other letter or digit is the program's to take.
      if (slot >= 0 && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
        ImageSlots[slot].pendingKey = static_cast<int>(key);
        ++InputSerial;
      }
      break;
  }
}

// True when `window` is the running pick's target.
bool IsPickTargetWindow(HWND window) {
  return PickMode.load() != 0 && IsImage(PickTarget) && ImageSlots[PickTarget].window == window;
}

// While a pick runs, moves and left presses on its target window go to it
// in image pixels (position as the message carries it).
void HandMouseToPick(HWND window, UINT message, LPARAM position) {
  if (!IsPickTargetWindow(window)) return;
  const int zoom = ImageSlots[PickTarget].zoom;
  const int x = ClientToImage(LOWORD(position), zoom), y = ClientToImage(HIWORD(position), zoom);
  if (message == WM_LBUTTONDOWN) {
    ClickPending = 1;
    ClickX = x;
    ClickY = y;
  } else {
    MovePending = 1;
    MoveX = x;
    MoveY = y;
  }
}

void OpenPopup(HWND window, int slot, bool tools) {
  ShowPopupMenuAtCursor(window, tools ? BuildToolsMenu(slot) : BuildImageMenu(slot));
}

void OnButtonDown(HWND window, WPARAM keys, bool middle) {
  const int slot = FindImageByWindow(window);
  if (slot < 0) return;
  switch (ChoosePopup(PickMode.load() != 0, IsPickTargetWindow(window), LineInputOwner.load() != 0,
                      (keys & MK_CONTROL) != 0, middle)) {
    case PopupChoice::CancelPick: CancelPending = 1; break;
    case PopupChoice::WindowMenu: OpenPopup(window, slot, false); break;
    case PopupChoice::ToolsMenu: OpenPopup(window, slot, true); break;
    case PopupChoice::Nothing: break;
  }
}

void OnWheel(HWND window, WPARAM wParam) {
  if ((GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) == 0) return;
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  const int slot = FindImageByWindow(window);
  if (delta < 0) ZoomBy(slot, ZoomInStep);  // turned towards the user
  else if (delta > 0) ZoomBy(slot, ZoomOutStep);
}

// The first dropped file is loaded into this window's image at (0, 0); the
// current image stays what it was. A window without a slot, or a pick in
// progress (its rubber band is drawn in the pixels), takes nothing.
void OnDropFiles(HWND window, HDROP drop) {
  const int slot = FindImageByWindow(window);
  const bool taken = slot >= 0 && PickMode.load() == 0;
  if (taken) {
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    wchar_t path[PathCapacity];
    if (length > 0 && length < PathCapacity && DragQueryFileW(drop, 0, path, PathCapacity) == length) {
      const SavedSelection saved = SaveSelection();
      QOR_SelectImage(slot);
      QOR_LoadImageW(path, 0, 0);
      InvalidateRect(window, nullptr, FALSE);
      PutSelectionBack(saved);
    }
  }
  DragFinish(drop);
  if (taken) BringToFront(window);
}

}  // namespace

LRESULT CALLBACK ImageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
    case WM_DESTROY: return 0;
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
    case WM_MOVE:
      RebuildEdgeList();
      ++InputSerial;  // a program that follows its windows' places takes the move at once
      return 0;
    case WM_SIZING: KeepWindowSize(reinterpret_cast<RECT*>(lParam), window); return TRUE;
    case WM_MOVING: SnapMovingRect(reinterpret_cast<RECT*>(lParam), window); return TRUE;
    case WM_KEYDOWN: OnKeyDown(window, wParam); return 0;
    case WM_COMMAND: RunImageWindowCommand(window, LOWORD(wParam)); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: HandMouseToPick(window, message, lParam); return 0;
    case WM_RBUTTONDOWN: OnButtonDown(window, wParam, false); return 0;
    case WM_MBUTTONDOWN: OnButtonDown(window, wParam, true); return 0;
    case WM_MOUSEWHEEL: OnWheel(window, wParam); return 0;
    case WM_DROPFILES: OnDropFiles(window, reinterpret_cast<HDROP>(wParam)); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}
