// The window procedure of the text windows: painting from the back buffer,
// resizing, typed characters for line input, the popup menu and the
// keyboard shortcuts.
#include "text/text_win.h"

#include <cstdio>

#include "core/commands.h"
#include "core/menus_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "core/snapping_win.h"
#include "qorlib.h"

namespace {

constexpr int MenuTicked = 8;

bool ControlHeld() { return GetKeyState(VK_CONTROL) < 0; }

void Resize(int index, int width, int height) {
  TextSlot& s = TextSlots[index];
  s.width = width;
  s.height = height;
  ReleaseBackBuffer(s);
  CreateBackBuffer(s);  // cleared, cursor at the top left
  RebuildEdgeList();
  InvalidateRect(s.window, nullptr, FALSE);
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  const int index = FindTextSlot(window);
  if (index >= 0) {
    const RECT& r = ps.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, TextSlots[index].bufferDC, r.left,
           r.top, SRCCOPY);
  }
  EndPaint(window, &ps);
}

void OnCommand(HWND window, int index, int id) {
  switch (id) {
    case CommandDestroyTextWindow: QOR_CloseTextWindow(index); break;
    case CommandAbout: ShowAbout(index); break;
    case CommandStartLog: StartLog(index); break;
    case CommandStopLog: StopLog(index); break;
    case CommandConsole: RunCommandConsole(); break;
    case CommandCopyLog: CopyLogToClipboard(index); break;
    case CommandWindowInfo:
      QOR_SelectTextWindow(index);
      if (TextServices.windowInfo) TextServices.windowInfo();
      break;
    case CommandSelectTextWindow: QOR_SelectTextWindow(index); break;
    default: break;
  }
}

void OnKeyDown(HWND window, int index, WPARAM key, LPARAM lParam) {
  if (LineInputOwner.load() != 0) {
    // Keys drive the line; only Destroy stays, so that a window can be shut
    // on a waiting input (which then returns an empty line).
    int none = KeyActionNone;
    if (key == VK_UP) KeyAction.compare_exchange_strong(none, KeyActionRecall);
    else if (key == 'V' && ControlHeld()) KeyAction.compare_exchange_strong(none, KeyActionPaste);
    else if (key == 'Q' && ControlHeld()) PostMessageW(window, WM_COMMAND, CommandDestroyTextWindow, 0);
    return;
  }
  if (ControlHeld()) {
    int command = 0;
    switch (key) {
      case 'A': command = CommandAbout; break;
      case 'C': command = CommandCopyLog; break;
      case 'W': command = CommandWindowInfo; break;
      case 'Q': command = CommandDestroyTextWindow; break;
      case 'S': command = CommandSelectTextWindow; break;
      default: break;
    }
    if (command) PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
    return;
  }
  switch (key) {
    case 'X':
    case VK_ESCAPE:
    case 'S':
    case 'C': PostMessageW(MainWindow, WM_KEYDOWN, key, lParam); break;
    case VK_SPACE:
      if (QOR_SelectTextWindow(index) == 0) RunCommandConsole();
      break;
    default: break;
  }
}

}  // namespace

HMENU BuildTextWindowMenu(int index) {
  const TextSlot& s = TextSlots[index];
  char copyLog[64];
  std::snprintf(copyLog, sizeof copyLog, "&Copy QORLIB%d%d.LOG\tCtrl+C", InstanceNumber, index);
  HMENU menu = CreatePopupMenu();
  AddMenuItem(menu, 0, CurrentTextWindow == index ? MenuTicked : 0, CommandSelectTextWindow, "&Select\tCtrl+S");
  AddMenuItem(menu, 1, 0, CommandWindowInfo, "&Window Info.\tCtrl+W");
  AddMenuItem(menu, 2, 0, CommandConsole, "Command");
  AddMenuSeparator(menu, 3);
  AddMenuItem(menu, 4, s.logState == 1 ? MenuTicked : 0, CommandStartLog, "Start Log");
  AddMenuItem(menu, 5, s.logState == 2 ? MenuTicked : 0, CommandStopLog, "Stop Log");
  AddMenuItem(menu, 6, 0, CommandCopyLog, copyLog);
  AddMenuSeparator(menu, 7);
  AddMenuItem(menu, 8, 0, CommandAbout, "&About QORLIB\tCtrl+A");
  AddMenuSeparator(menu, 9);
  AddMenuItem(menu, 10, 0, CommandDestroyTextWindow, "&Destroy\tCtrl+Q");
  return menu;
}

// The banner goes into the window whose About was chosen; the current text
// window and that window's colours stay as they were. The output pumps
// messages, so the window that was current may have been closed meanwhile:
// then the current window stays where the closing put it.
void ShowAbout(int index) {
  if (!IsTextWindow(index)) return;
  const int current = CurrentTextWindow;
  CurrentTextWindow = index;
  QOR_PushColor(0x80FF80, 0x404040);
  QOR_Printf("QORLIB %s - imaging framework, built %s\n", QOR_VersionText, __DATE__);
  QOR_PopColor();
  if (IsTextWindow(current)) CurrentTextWindow = current;
}

LRESULT CALLBACK TextWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
    case WM_DESTROY: return 0;
    case WM_MOVE: RebuildEdgeList(); return 0;
    case WM_MOVING: SnapMovingRect(reinterpret_cast<RECT*>(lParam), window); return TRUE;
    case WM_SIZE: {
      const int index = FindTextSlot(window);  // none while the window is being created
      if (index >= 0) Resize(index, LOWORD(lParam), HIWORD(lParam));
      return 0;
    }
    case WM_PAINT: Paint(window); return 0;
    // A line input takes what these put from inside its own pump, on this
    // thread: it looks after each pump, so no wake is needed.
    case WM_KEYDOWN: OnKeyDown(window, FindTextSlot(window), wParam, lParam); return 0;
    case WM_CHAR:
      if (LineInputOwner.load() != 0 && !ControlHeld()) KeyRing.Put(static_cast<char16_t>(wParam));
      return 0;
    case WM_COMMAND: {
      const int index = FindTextSlot(window);
      if (index >= 0) OnCommand(window, index, LOWORD(wParam));
      return 0;
    }
    case WM_CLOSE: {
      const int index = FindTextSlot(window);
      if (index >= 0) QOR_CloseTextWindow(index);
      else DestroyWindow(window);
      return 0;
    }
    case WM_RBUTTONDOWN: {
      const int index = FindTextSlot(window);
      if (index >= 0 && LineInputOwner.load() == 0) ShowPopupMenuAtCursor(window, BuildTextWindowMenu(index));
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
