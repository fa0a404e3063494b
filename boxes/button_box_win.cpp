// The button box: a grid of push buttons whose clicks only count presses,
// polled by the user program with QOR_GetButton.
#include "boxes/boxes_win.h"

#include <cstdio>

#include "core/commands.h"
#include "core/foreground_win.h"
#include "core/input_wait.h"
#include "core/menus_win.h"
#include "core/message_wait_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "core/snapping_win.h"
#include "core/text_encodings_win.h"
#include "core/window_classes_win.h"
#include "qorlib.h"
#include "text/text_win.h"

// Window messages and the program's calls meet in the one ButtonBox record. The window procedure
// turns clicks and digit keys into entries of presses, and QOR_GetButton takes them out again.
// Opening fills in the grid before it creates the window, because the size message sent during
// creation already goes through Relayout. Later resizes end in Relayout too, which derives the
// button size from the client area; that size is kept for the next box. ButtonBox.window is null
// while the box is closed, and the program's calls test it before they touch a button.
ButtonBoxRecord ButtonBox;

namespace {

constexpr DWORD BoxStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

ButtonSize CurrentButtonSize() { return {ButtonBox.buttonWidth, ButtonBox.buttonHeight}; }

bool IsButton(int index) { return index >= 0 && index < ButtonBox.count; }

// Buttons are numbered row by row: with NX 4, index 6 has column 6 % 4 = 2 and row 6 / 4 = 1. NX
// must not be 0, which Relayout checks before it calls this.
void PlaceButton(int index, UINT flags) {
  const ButtonSize b = CurrentButtonSize();
  SetWindowPos(ButtonBox.buttons[index], nullptr, ButtonLeft(index % ButtonBox.NX, b),
               ButtonTop(index / ButtonBox.NX, b), b.width, b.height, flags | SWP_NOZORDER);
}

void Relayout(int clientWidth, int clientHeight) {
  if (ButtonBox.NX <= 0 || ButtonBox.NY <= 0) return;
  const ButtonSize b = ButtonSizeForClient(clientWidth, clientHeight, ButtonBox.NX, ButtonBox.NY);
  ButtonBox.buttonWidth = b.width;
  ButtonBox.buttonHeight = b.height;
  for (int i = 0; i < ButtonBox.count; ++i)
    if (ButtonBox.buttons[i]) PlaceButton(i, SWP_NOACTIVATE);
}

// Each half is sign-extended, so a point left of or above the client area stays negative: 0xFFFE
// is read as -2, not as 65534.
int IndexAt(LPARAM point) {
  return ButtonIndexAt(static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point)),
                       ButtonBox.NX, ButtonBox.NY, CurrentButtonSize());
}

// The bound is the array, not the grid: in a box of four buttons the key 9 still counts in
// presses[9], but QOR_GetButton answers 0 for it, and opening a box that has such a button clears
// it.
void CountPress(int index) {
  if (index < 0 || index >= MaxButtons) return;
  ++ButtonBox.presses[index];
  ++InputSerial;
}

void OnKey(HWND window, WPARAM key) {
  // With Ctrl held only Q does something; other keys stop here, so Ctrl+C is not passed on as a
  // plain C. The close is posted and so runs after this key has been handled.
  if (GetKeyState(VK_CONTROL) < 0) {
    if (key == 'Q') PostMessageW(window, WM_CLOSE, 0, 0);
    return;
  }
  if (key == 'X' || key == VK_ESCAPE || key == 'S' || key == 'C')
    PostMessageW(MainWindow, WM_KEYDOWN, key, 0);
  else if (key >= '0' && key <= '9')
    CountPress(static_cast<int>(key - '0'));
  else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
    CountPress(static_cast<int>(key - VK_NUMPAD0));
}

bool OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // BN_CLICKED is 0, and a menu choice also has 0 in the high word, so the id range alone tells
  // the two apart: the menu command ids must stay outside the range of button ids that starts at
  // ControlFirstButton.
  if (HIWORD(wParam) == BN_CLICKED && IsButton(id - ControlFirstButton)) {
    SetFocus(window);  // so that the next keys reach the box's own key handling
    CountPress(id - ControlFirstButton);
    return true;
  }
  if (lParam) return false;  // from a control that is not one of the buttons
  switch (id) {
    case IDCANCEL:
      // The dialog handling of the worker's pump turns Esc into Cancel
      // before the key reaches the box: forward it as the key it was.
      PostMessageW(MainWindow, WM_KEYDOWN, VK_ESCAPE, 0);
      return true;
    case CommandDestroyButtonBox: QOR_CloseButtonBox(); return true;
    case CommandRenameButton: RenameButton(ButtonBox.menuIndex); return true;
    default: return false;
  }
}

}  // namespace

LRESULT CALLBACK ButtonBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOVE: RebuildEdgeList(); return 0;
    case WM_MOVING: SnapMovingRect(reinterpret_cast<RECT*>(lParam), window); return TRUE;
    case WM_SIZE: Relayout(LOWORD(lParam), HIWORD(lParam)); return 0;
    // Left to DefWindowProcW, the window would be destroyed while the record and the shared handle
    // still named it.
    case WM_CLOSE: QOR_CloseButtonBox(); return 0;
    case WM_DESTROY: return 0;
    case WM_NCRBUTTONDOWN: ShowOneItemMenu(window, CommandDestroyButtonBox, "&Destroy\tCtrl+Q"); return 0;
    case WM_RBUTTONDOWN:
      // Remembered because the menu choice arrives as a WM_COMMAND without the click position. The
      // buttons receive the mouse clicks on themselves, so the points seen here lie in the margins
      // and gaps.
      ButtonBox.menuIndex = IndexAt(lParam);
      ShowOneItemMenu(window, CommandRenameButton, "Rename");
      return 0;
    case WM_LBUTTONDBLCLK: RenameButton(IndexAt(lParam)); return 0;
    case WM_KEYDOWN: OnKey(window, wParam); return 0;
    case WM_COMMAND:
      if (OnCommand(window, wParam, lParam)) return 0;
      break;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The acquire pairs with the release stores of opening and closing; a caller gets the handle
// without touching the record, which belongs to the worker thread.
HWND ButtonBoxWindow() { return static_cast<HWND>(SharedWindows.buttonBox.load(std::memory_order_acquire)); }

void QOR_OpenButtonBox(int x, int y, int nx, int ny) {
  if (ButtonBox.window || !IsValidButtonGrid(nx, ny)) return;
  ButtonBox.count = nx * ny;
  ButtonBox.NX = nx;
  ButtonBox.NY = ny;
  // The handles of an earlier box are stale: the creation's size message
  // must not move them.
  for (HWND& b : ButtonBox.buttons) b = nullptr;
  const ButtonSize client = ButtonClientSize(nx, ny, CurrentButtonSize());
  RECT r{0, 0, client.width, client.height};
  AdjustWindowRectEx(&r, BoxStyle, FALSE, 0);
  HWND window = CreateWindowExW(0, ButtonBoxClass, L"ButtonBox", BoxStyle, x, y, r.right - r.left,
                                r.bottom - r.top, MainWindow, nullptr, AppInstance, nullptr);
  if (!window) return;
  ButtonBox.window = window;
  SharedWindows.buttonBox.store(window, std::memory_order_release);
  // Read again after the creation: if the window did not get the size asked for, Relayout has
  // already changed the button size.
  const ButtonSize b = CurrentButtonSize();
  for (int row = 0; row < ny; ++row) {
    for (int column = 0; column < nx; ++column) {
      const int i = row * nx + column;
      wchar_t text[8];
      swprintf(text, 8, L"%d", i);
      ButtonBox.buttons[i] = CreateWindowExW(
          0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_MULTILINE,
          ButtonLeft(column, b), ButtonTop(row, b), b.width, b.height, window,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlFirstButton + i)), AppInstance, nullptr);
      ButtonBox.presses[i] = 0;
    }
  }
  UpdateWindow(window);
  BringToFront(window);
}

void QOR_CloseButtonBox() {
  if (!ButtonBox.window) return;
  // Withdrawn before the destruction, so that ButtonBoxWindow does not give out a handle that is
  // about to die.
  SharedWindows.buttonBox.store(nullptr, std::memory_order_release);
  if (!DestroyWindow(ButtonBox.window))
    MessageBoxW(nullptr, L"DestroyWindow[BB] error", L"QORLIB error!", MB_OK | MB_ICONERROR);
  ButtonBox.window = nullptr;
}

int QOR_GetButton(int index) {
  AnswerSentMessagesNowAndThen();  // polled by runs that may pump nothing else
  if (!ButtonBox.window || !IsButton(index)) return 0;
  // Reading takes the count: after three presses the first call returns 3 and the next one 0.
  const int presses = ButtonBox.presses[index];
  ButtonBox.presses[index] = 0;
  return presses;
}

void QOR_SetButtonBoxTitle(int index, const char* label) {
  if (!ButtonBox.window || !IsButton(index) || !label) return;
  SetWindowTextAnsi(ButtonBox.buttons[index], label);
}

void QOR_ResizeButtonBox(int width, int height) {
  if (!ButtonBox.window) return;
  // The caller gives the client size, the whole grid with its margins, and the frame is added
  // here. The size message that follows lets Relayout work out the buttons.
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, BoxStyle, FALSE, 0);
  SetWindowPos(ButtonBox.window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void GetButtonTextAnsi(int index, char* buffer, int size) {
  if (size <= 0) return;
  buffer[0] = '\0';
  if (!ButtonBox.window || !IsButton(index)) return;
  wchar_t wide[ButtonTextSize];
  GetWindowTextW(ButtonBox.buttons[index], wide, ButtonTextSize);
  WideToAnsi(wide, buffer, size);
}

// The box may be closed or reopened with fewer buttons while QOR_Input waits, so the index is
// tested again before the label is written. An empty line keeps the old label.
void RenameButton(int index) {
  if (LineInputOwner.load() != 0) return;  // one line input at a time: refused, no prompt
  char old[ButtonTextSize];
  GetButtonTextAnsi(index, old, sizeof old);
  EnsureTextWindow();
  QOR_Printf("%d '%s' ->", index, old);
  char line[InputTextSize] = "";
  QOR_Input(line);
  if (line[0] != '\0' && ButtonBox.window && IsButton(index))
    SetWindowTextAnsi(ButtonBox.buttons[index], line);
}

// Closing comes first because QOR_OpenButtonBox does nothing while a box is open. A grid it
// refuses therefore leaves no box at all.
void ReopenButtonBox(int columns, int rows) {
  QOR_CloseButtonBox();
  QOR_OpenButtonBox(0, 0, columns, rows);
}
