// The input box: labelled edit fields whose text reaches the program only
// when the user leaves a field or presses Enter.
#include "boxes/boxes_win.h"

#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/field_text.h"
#include "core/foreground_win.h"
#include "core/input_wait.h"
#include "core/menus_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "core/snapping_win.h"
#include "core/text_encodings_win.h"
#include "core/window_classes_win.h"
#include "qorlib.h"
#include "text/text_win.h"

// Each row holds its value twice: as the text in the edit field and as the copy in texts, which
// the program's getters parse. Commit carries an edit from the field to the copy, while the
// setters write the copy first and then the field. Opening clears the old handles before it
// creates the window, since messages sent during the creation already run through the handlers
// here. The widths in ISIZE and ESIZE are updated by Relayout and outlast the box, so the next one
// opens with them.
InputBoxRecord InputBox;

namespace {

constexpr DWORD BoxStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr char BlankLabel[] = "                    ";  // clears the old text first

// The window test matters after closing: items keeps its old number then, but the buffers in texts
// are gone.
bool IsRow(int row) { return InputBox.window && row >= 0 && row < InputBox.items; }

int RowOfField(HWND control) {
  // Null must not be looked up: rows whose field has not been created yet hold null as well and
  // would match.
  if (!control) return -1;
  for (int r = 0; r < InputBox.items; ++r)
    if (InputBox.fields[r] == control) return r;
  return -1;
}

// Copies the field's text only if it differs, so tabbing through unchanged fields does not move
// InputSerial. Going from "7" to "12" copies three bytes, terminator included, and adds one. The
// local buffer has the size of the row's buffer, so the copy fits.
void Commit(HWND field) {
  const int r = RowOfField(field);
  if (r < 0 || !InputBox.texts[r]) return;
  char text[InputTextSize];
  GetWindowTextAnsi(field, text, InputTextSize);
  if (std::strcmp(text, InputBox.texts[r].get()) == 0) return;
  std::memcpy(InputBox.texts[r].get(), text, std::strlen(text) + 1);
  ++InputSerial;
}

// Labels keep their place at x 4 and only change width; fields must also move. With a label width
// of 80 a field starts at 88, four pixels after the label ends, and row 2 lies at y 4 + 28 * 2 =
// 60.
void Relayout(int clientWidth) {
  const InputWidths w =
      InputWidthsForClient(clientWidth, InputBox.sizingEdge, {InputBox.ISIZE, InputBox.ESIZE});
  InputBox.ISIZE = w.label;
  InputBox.ESIZE = w.field;
  for (int r = 0; r < InputBox.items; ++r) {
    if (InputBox.labels[r])
      SetWindowPos(InputBox.labels[r], nullptr, 0, 0, w.label, InputControlHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (InputBox.fields[r])
      SetWindowPos(InputBox.fields[r], nullptr, w.label + 8, 4 + InputRowPitch * r, w.field,
                   InputControlHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// A SS_SIMPLE label does not clear its area when its text changes, so without the blanks the end
// of a longer old label would stay visible beside a shorter new one.
void SetLabel(int row, const char* text) {
  SetWindowTextAnsi(InputBox.labels[row], BlankLabel);
  SetWindowTextAnsi(InputBox.labels[row], text);
}

bool OnActivate(HWND window) {
  HWND first = InputBox.items > 0 ? InputBox.fields[0] : nullptr;
  // A field of an earlier box is gone; its handle may name another window now.
  if (RowOfField(InputBox.focusedField) < 0) InputBox.focusedField = first;
  // An activation during the creation finds no field yet; the false result passes the message on
  // to DefWindowProcW.
  if (!InputBox.focusedField) return false;
  SetFocus(InputBox.focusedField);
  char text[InputTextSize];
  GetWindowTextAnsi(first, text, sizeof text);
  PostMessageW(first, EM_SETSEL, 0, static_cast<LPARAM>(std::strlen(text)));
  return true;
}

bool OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND control = reinterpret_cast<HWND>(lParam);
  if (control && RowOfField(control) >= 0) {
    // Kept after the focus has left, so that OnActivate can return to the same field and Enter
    // knows which one to commit.
    if (HIWORD(wParam) == EN_SETFOCUS) InputBox.focusedField = control;
    if (HIWORD(wParam) == EN_KILLFOCUS) Commit(control);
    return true;
  }
  if (control) return false;
  switch (LOWORD(wParam)) {
    case IDOK: Commit(InputBox.focusedField); return true;  // Enter, through the dialog pump
    case CommandDestroyInputBox: QOR_CloseInputBox(); return true;
    case CommandRenameInputLabel: RenameInputBoxLabel(InputBox.menuRow); return true;
    default: return false;
  }
}

}  // namespace

LRESULT CALLBACK InputBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOVE: RebuildEdgeList(); return 0;
    case WM_MOVING: SnapMovingRect(reinterpret_cast<RECT*>(lParam), window); return TRUE;
    case WM_SIZING: {
      // Only the width follows the mouse.
      RECT* proposed = reinterpret_cast<RECT*>(lParam);
      RECT current;
      // Putting back the present top and bottom cancels the vertical part of the drag; the system
      // then uses the changed rectangle.
      if (proposed && GetWindowRect(window, &current)) {
        proposed->top = current.top;
        proposed->bottom = current.bottom;
      }
      // The edge is stored for the WM_SIZE that follows, which does not say which side was
      // dragged; Relayout needs it to choose between labels and fields.
      InputBox.sizingEdge = static_cast<int>(wParam);
      return TRUE;
    }
    case WM_SIZE: Relayout(LOWORD(lParam)); return 0;
    case WM_ACTIVATE:
      if (OnActivate(window)) return 0;
      break;
    case WM_CLOSE: QOR_CloseInputBox(); return 0;
    case WM_DESTROY: return 0;
    case WM_NCRBUTTONDOWN: ShowOneItemMenu(window, CommandDestroyInputBox, "Destroy"); return 0;
    case WM_RBUTTONDOWN:
      // A click below the last row gives a number past the end. It is stored as it is, and IsRow
      // rejects it when the label would be read or written.
      InputBox.menuRow = InputRowAt(static_cast<short>(HIWORD(lParam)));
      ShowOneItemMenu(window, CommandRenameInputLabel, "Rename");
      return 0;
    case WM_LBUTTONDBLCLK: RenameInputBoxLabel(InputRowAt(static_cast<short>(HIWORD(lParam)))); return 0;
    case WM_COMMAND:
      if (OnCommand(wParam, lParam)) return 0;
      break;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND InputBoxWindow() { return static_cast<HWND>(SharedWindows.inputBox.load(std::memory_order_acquire)); }

void QOR_OpenInputBox(int x, int y, int items) {
  if (InputBox.window) return;
  const int n = ClampInputRows(items);
  InputBox.items = n;
  // WM_SIZE and WM_ACTIVATE can arrive inside CreateWindowExW; with handles left from an earlier
  // box they would resize or focus windows that are gone.
  for (int r = 0; r < MaxInputRows; ++r) InputBox.labels[r] = InputBox.fields[r] = nullptr;
  RECT rect{0, 0, InputClientWidth({InputBox.ISIZE, InputBox.ESIZE}), InputClientHeight(n)};
  AdjustWindowRectEx(&rect, BoxStyle, FALSE, 0);
  HWND window = CreateWindowExW(0, InputBoxClass, L"InputBox", BoxStyle, x, y, rect.right - rect.left,
                                rect.bottom - rect.top, MainWindow, nullptr, AppInstance, nullptr);
  if (!window) return;
  InputBox.window = window;
  SharedWindows.inputBox.store(window, std::memory_order_release);
  for (int r = 0; r < n; ++r) {
    wchar_t label[16];
    swprintf(label, 16, L"Item %d", r);
    // The label sits three pixels lower than its field, at 7 instead of 4. ISIZE is read from the
    // record here because the size message of the creation may have changed it.
    InputBox.labels[r] = CreateWindowExW(0, L"STATIC", label, WS_CHILD | WS_VISIBLE | SS_SIMPLE, 4,
                                         7 + InputRowPitch * r, InputBox.ISIZE, InputControlHeight,
                                         window, nullptr, AppInstance, nullptr);
    InputBox.texts[r] = std::make_unique<char[]>(InputTextSize);
    // The same "0" as the field shows, so that leaving an untouched field is not taken for an
    // edit.
    std::snprintf(InputBox.texts[r].get(), InputTextSize, "0");
    InputBox.fields[r] = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"0", WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL,
        InputBox.ISIZE + 8, 4 + InputRowPitch * r, InputBox.ESIZE, InputControlHeight, window, nullptr,
        AppInstance, nullptr);
  }
  UpdateWindow(window);
  BringToFront(window);
  // The field's EN_SETFOCUS then reaches OnCommand, which records it as focusedField.
  SetFocus(InputBox.fields[0]);
}

void QOR_CloseInputBox() {
  if (!InputBox.window) return;
  SharedWindows.inputBox.store(nullptr, std::memory_order_release);
  if (!DestroyWindow(InputBox.window))
    MessageBoxW(nullptr, L"DestroyWindow[IB] Error", L"QORLIB Error!", MB_OK | MB_ICONERROR);
  // Freed only after the window is destroyed, so a field that loses the focus on the way still has
  // a buffer to commit into.
  for (int r = 0; r < InputBox.items; ++r) InputBox.texts[r].reset();
  InputBox.window = nullptr;
}

// Gives the last committed value: text still being typed is not seen until Commit has run. A
// closed box or a row outside it gives 0.
int QOR_GetInputBoxInt(int index) {
  return IsRow(index) ? ParseFieldInt(InputBox.texts[index].get()) : 0;
}

double QOR_GetInputBoxReal(int index) {
  return IsRow(index) ? ParseFieldReal(InputBox.texts[index].get()) : 0.0;
}

void QOR_SetInputBoxInt(int index, int value) {
  if (!IsRow(index)) return;
  // With the copy written first, a later Commit finds field and copy equal, so the program's own
  // change does not count as input.
  FormatFieldInt(value, InputBox.texts[index].get(), InputTextSize);
  SetWindowTextAnsi(InputBox.fields[index], InputBox.texts[index].get());
}

void QOR_SetInputBoxReal(int index, double value) {
  if (!IsRow(index)) return;
  FormatFieldReal(value, InputBox.texts[index].get(), InputTextSize);
  SetWindowTextAnsi(InputBox.fields[index], InputBox.texts[index].get());
}

void QOR_SetInputBoxTitle(int index, const char* label) {
  if (IsRow(index) && label) SetLabel(index, label);
}

void QOR_ResizeInputBox(int isize, int esize) {
  if (!InputBox.window) return;
  InputBox.ISIZE = isize;
  InputBox.ESIZE = esize;
  RECT client;
  GetClientRect(InputBox.window, &client);
  RECT outer;
  GetWindowRect(InputBox.window, &outer);
  RECT r{0, 0, InputClientWidth({isize, esize}), client.bottom};
  AdjustWindowRectEx(&r, BoxStyle, FALSE, 0);
  // The height passed on is the outer one measured before, so only the width changes. A new width
  // sends WM_SIZE from inside this call, and Relayout may then split it by the edge of the last
  // drag; that is why both widths are stored once more afterwards.
  SetWindowPos(InputBox.window, nullptr, 0, 0, r.right - r.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The split may change while the width does not: lay the rows out anyway.
  InputBox.ISIZE = isize;
  InputBox.ESIZE = esize;
  GetClientRect(InputBox.window, &client);
  Relayout(client.right);
}

void GetInputLabelAnsi(int row, char* buffer, int size) {
  if (size <= 0) return;
  buffer[0] = '\0';
  if (IsRow(row) && InputBox.labels[row]) GetWindowTextAnsi(InputBox.labels[row], buffer, size);
}

// The box can close or shrink while QOR_Input waits, hence the second row test before the label is
// set. An empty answer leaves the label alone.
void RenameInputBoxLabel(int row) {
  if (LineInputOwner.load() != 0) return;  // one line input at a time: refused, no prompt
  char old[InputTextSize];
  GetInputLabelAnsi(row, old, sizeof old);
  EnsureTextWindow();
  QOR_Printf("%d '%s' ->", row, old);
  char line[InputTextSize] = "";
  QOR_Input(line);
  if (line[0] != '\0' && IsRow(row)) SetLabel(row, line);
}

// Opening is ignored while a box exists, so the old one must go first. Values start again at "0"
// and labels at their "Item" names; only the widths carry over.
void ReopenInputBox(int items) {
  QOR_CloseInputBox();
  QOR_OpenInputBox(0, 0, items);
}
