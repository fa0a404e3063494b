// The text slot table: opening, selecting, clearing and closing text
// windows, the colour stack and formatted output with wrapping and scrolling.
#include "text/text_win.h"

#include <cstdarg>
#include <cstdio>

#include "core/bounded_format.h"
#include "core/foreground_win.h"
#include "core/message_pumps_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "core/snapping_win.h"
#include "core/text_encodings_win.h"
#include "core/window_classes_win.h"
#include "qorlib.h"
#include "text/text_layout.h"

TextSlot TextSlots[TextSlotCount];
TextWindowServices TextServices;
std::atomic<int> CurrentTextWindow{0};

namespace {

constexpr DWORD TextWindowStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr int DefaultWidth = 400;
constexpr int DefaultHeight = 300;

// The colours live in the memory context, so this has to run after each change of the slot's
// colours and for each newly made context.
void ApplyColours(const TextSlot& s) {
  SetTextColor(s.bufferDC, ToColorRef(s.textColour));
  SetBkColor(s.bufferDC, ToColorRef(s.backColour));
}

void ClearBuffer(const TextSlot& s) { PatBlt(s.bufferDC, 0, 0, s.width, s.height, PATCOPY); }

// The most ANSI bytes drawn at once: all of one QOR_Printf.
constexpr int PrintChunkBytes = 4095;

// Prints a run of characters at the cursor of one slot.
struct SlotPrinter {
  int index;
  const wchar_t* text;
  // Leaves cursorX alone: DrawAtCursor stores the end column that LayOutText returns.
  void Run(int first, int count) {
    TextSlot& s = TextSlots[index];
    TextOutW(s.bufferDC, s.cursorX, s.cursorY, text + first, count);
  }
  // The cursor moves down first, because ScrollIfNeeded tests the new line's position and pulls it
  // back up when it doesn't fit.
  void NewLine() {
    TextSlot& s = TextSlots[index];
    s.cursorY += s.lineHeight;
    s.cursorX = 0;
    ScrollIfNeeded(index);
  }
};

// Draws UTF-16 text at the slot's cursor, then lets the window repaint.
void DrawAtCursor(int index, const wchar_t* wide, int units) {
  TextSlot& s = TextSlots[index];
  SlotPrinter printer{index, wide};
  s.cursorX = LayOutText(wide, units, s.cursorX, s.width, s.charWidth, printer);
  InvalidateRect(s.window, nullptr, FALSE);
  // The pump may run the window procedure and close this very window, so nothing may use the slot
  // after it.
  PumpDialogMessages();
}

// Bytes of the longest run of whole characters from `text` that has at most
// `limit` bytes.
int WholeCharactersWithin(const char* text, int limit) {
  int n = 0;
  while (text[n]) {
    // A lead byte right before the terminator counts as one byte, so the scan can't step over the
    // end. With limit 4095, a pair starting at byte 4094 would reach 4096 and is left for the next
    // piece.
    const int step = IsDBCSLeadByte(static_cast<BYTE>(text[n])) && text[n + 1] ? 2 : 1;
    if (n + step > limit) break;
    n += step;
  }
  return n;
}

}  // namespace

// The back buffer and its memory context, made for the window's current
// context and cleared; the slot's width and height give its size.
void CreateBackBuffer(TextSlot& s) {
  s.windowDC = GetDC(s.window);
  s.bufferDC = CreateCompatibleDC(s.windowDC);
  // Made from the window's context, since a new memory context holds a monochrome bitmap and would
  // give a monochrome buffer.
  s.backBuffer = CreateCompatibleBitmap(s.windowDC, s.width, s.height);
  SelectObject(s.bufferDC, GetStockObject(BLACK_BRUSH));
  SelectObject(s.bufferDC, GetStockObject(OEM_FIXED_FONT));
  // Kept so that ReleaseBackBuffer can take our bitmap out of the context before deleting it.
  // Clearing has to wait for this selection too.
  s.previousBitmap = static_cast<HBITMAP>(SelectObject(s.bufferDC, s.backBuffer));
  ClearBuffer(s);
  s.cursorX = s.cursorY = 0;
  ApplyColours(s);
}

// Needs a live window, as ReleaseDC takes its handle; QOR_CloseTextWindow therefore calls this
// before DestroyWindow.
void ReleaseBackBuffer(TextSlot& s) {
  SelectObject(s.bufferDC, s.previousBitmap);
  DeleteObject(s.backBuffer);
  DeleteDC(s.bufferDC);
  ReleaseDC(s.window, s.windowDC);
  s.backBuffer = s.previousBitmap = nullptr;
  s.bufferDC = s.windowDC = nullptr;
}

// Only marks the slots free and resets the input state; it destroys no window and releases no
// buffer.
void ResetTextSlots() {
  for (TextSlot& s : TextSlots) s.used = 0;
  CurrentTextWindow = 0;
  LastLine[0] = L'\0';
  KeyRing.Clear();
  KeyAction = KeyActionNone;
}

HWND UsedTextWindow(int index) {
  if (index < 0 || index >= TextSlotCount) return nullptr;
  // Pairs with the release store in QOR_OpenTextWindow: a thread that sees the handle also sees
  // the slot fields written before it.
  return static_cast<HWND>(SharedWindows.text[index].load(std::memory_order_acquire));
}

// Returns -1 for slots not marked used, which keeps messages sent during creation or destruction
// away from a buffer that doesn't exist.
int FindTextSlot(HWND window) {
  if (!window) return -1;
  for (int i = 0; i < TextSlotCount; ++i)
    if (TextSlots[i].used.load() && TextSlots[i].window == window) return i;
  return -1;
}

// Returns 0 when opened, 1 when the slot was already open (it is raised and made current, position
// and size ignored), 2 for a bad index and 3 when the window can't be created.
int QOR_OpenTextWindow(int index, int x, int y, int width, int height) {
  if (index < 0 || index >= TextSlotCount) return 2;
  TextSlot& s = TextSlots[index];
  if (s.used.load()) {
    BringToFront(s.window);
    CurrentTextWindow = index;
    return 1;
  }
  // Only negative sizes select the defaults; zero is kept.
  s.width = width < 0 ? DefaultWidth : width;
  s.height = height < 0 ? DefaultHeight : height;
  CurrentTextWindow = index;
  s.textColour = 0xFFFFFF;
  s.backColour = 0x000000;

  char title[32];
  std::snprintf(title, sizeof title, "TextWindow %d", index);
  wchar_t wideTitle[32];
  AnsiToWide(title, wideTitle, 32);
  // Width and height mean the client area, so the frame and caption are added around them.
  RECT r{0, 0, s.width, s.height};
  AdjustWindowRectEx(&r, TextWindowStyle, FALSE, 0);
  // One negative coordinate hands both to the system.
  const bool systemPlaced = x < 0 || y < 0;
  s.window = CreateWindowExW(0, TextWindowClass, wideTitle, TextWindowStyle,
                             systemPlaced ? CW_USEDEFAULT : x, systemPlaced ? CW_USEDEFAULT : y,
                             r.right - r.left, r.bottom - r.top, MainWindow, nullptr, AppInstance,
                             nullptr);
  if (!s.window) return 3;

  CreateBackBuffer(s);
  TEXTMETRICW metrics{};
  GetTextMetricsW(s.bufferDC, &metrics);
  s.charWidth = metrics.tmAveCharWidth;
  s.lineHeight = metrics.tmHeight;
  // All eight entries start with the opening colours, so a pop without a push gives white on
  // black.
  for (int i = 0; i < 8; ++i) {
    s.savedText[i] = s.textColour;
    s.savedBack[i] = s.backColour;
  }
  CloseLog(index);  // a stream left from an earlier window of this slot
  // Set once the buffer and metrics are ready, and before UpdateWindow, whose WM_PAINT looks the
  // slot up through FindTextSlot.
  s.used = 1;
  SharedWindows.text[index].store(s.window, std::memory_order_release);
  RebuildEdgeList();
  UpdateWindow(s.window);
  BringToFront(s.window);
  return 0;
}

void EnsureTextWindow() {
  const int current = CurrentTextWindow;
  if (IsTextWindow(current)) {
    BringToFront(TextSlots[current].window);
    return;
  }
  // Centres slot 0: a 1920 wide work area gives x = 960 - 200 = 760. If slot 0 is open but not
  // current, it is only raised and selected.
  QOR_OpenTextWindow(0, GetSystemMetrics(SM_CXFULLSCREEN) / 2 - DefaultWidth / 2,
                     GetSystemMetrics(SM_CYFULLSCREEN) / 2 - DefaultHeight / 2, DefaultWidth,
                     DefaultHeight);
}

int QOR_SelectTextWindow(int index) {
  if (!IsTextWindow(index)) return 1;
  CurrentTextWindow = index;
  return 0;
}

int QOR_CloseTextWindow(int index) {
  if (!IsTextWindow(index)) return 1;
  TextSlot& s = TextSlots[index];
  // Cleared first, so messages arriving during the teardown no longer find the slot.
  s.used = 0;
  SharedWindows.text[index].store(nullptr, std::memory_order_release);
  CloseLog(index);
  if (CurrentTextWindow == index) {
    // The lowest open slot takes over. With none left the index stays, and printing to it does
    // nothing.
    for (int i = 0; i < TextSlotCount; ++i) {
      if (IsTextWindow(i)) {
        CurrentTextWindow = i;
        break;
      }
    }
  }
  // The owner is stored as index + 1 so that 0 can mean no input. Closing slot 2 clears only an
  // owner of 3.
  intptr_t waiting = index + 1;
  LineInputOwner.compare_exchange_strong(waiting, 0);  // that input ends with an empty line
  ReleaseBackBuffer(s);
  DestroyWindow(s.window);
  s.window = nullptr;
  return 0;
}

int ScrollIfNeeded(int index) {
  TextSlot& s = TextSlots[index];
  if (s.cursorY + s.lineHeight < s.height) return 0;
  // With height 300, line height 12 and cursorY 288, the sum 300 is not below 300: rows 12 to 287
  // move up to 0, cursorY becomes 276 and rows 276 to 299 are cleared.
  const int band = s.cursorY - s.lineHeight;
  if (band > 0) BitBlt(s.bufferDC, 0, 0, s.width, band, s.bufferDC, 0, s.lineHeight, SRCCOPY);
  s.cursorY -= s.lineHeight;
  // The black brush, not the back colour: cleared areas are always black.
  const int top = s.cursorY < 0 ? 0 : s.cursorY;
  if (s.height > top) PatBlt(s.bufferDC, 0, top, s.width, s.height - top, PATCOPY);
  return 1;
}

void QOR_Printf(const char* format, ...) {
  const int index = CurrentTextWindow;
  if (!IsTextWindow(index)) return;

  // Longer output is cut to the buffer; a double-byte character split by
  // the cut is dropped whole.
  char text[4096];
  va_list args;
  va_start(args, format);
  const bool cut = FormatBounded(text, sizeof text, format, args);
  va_end(args);
  if (cut) {
    const int length = lstrlenA(text);
    // CharPrevA tells a lone lead byte from a trail byte of equal value: after a complete pair it
    // points two bytes before the end.
    const char* last = CharPrevA(text, text + length);
    if (last == text + length - 1 && IsDBCSLeadByte(static_cast<BYTE>(*last))) text[length - 1] = '\0';
  }
  PrintInto(index, text);
}

void PrintInto(int index, const char* text) {
  // Long texts go in pieces of whole characters; the pump after each piece
  // may close the window.
  while (IsTextWindow(index)) {
    const int bytes = WholeCharactersWithin(text, PrintChunkBytes);
    char part[PrintChunkBytes + 1];
    const char* piece = text;
    // A text that fits is used in place; only a longer one needs a terminated copy.
    if (text[bytes]) {
      CopyMemory(part, text, static_cast<SIZE_T>(bytes));
      part[bytes] = '\0';
      piece = part;
    }
    wchar_t wide[PrintChunkBytes + 1];
    const int units = AnsiToWide(piece, wide, PrintChunkBytes + 1);
    // Logged before drawing, because the pump in DrawAtCursor may close the window and its log.
    LogText(index, piece);
    DrawAtCursor(index, wide, units);
    text += bytes;
    if (!*text || bytes == 0) return;
  }
}

void PrintWideInto(int index, const wchar_t* text) {
  if (!IsTextWindow(index)) return;
  char ansi[PrintChunkBytes + 1];
  WideToAnsi(text, ansi, PrintChunkBytes + 1);
  LogText(index, ansi);
  // Draws the original UTF-16, so characters missing from the ANSI code page are lost only in the
  // log.
  DrawAtCursor(index, text, lstrlenW(text));
}

void QOR_ClearTextWindow() {
  const int index = CurrentTextWindow;
  if (!IsTextWindow(index)) return;
  TextSlot& s = TextSlots[index];
  ClearBuffer(s);
  s.cursorX = s.cursorY = 0;
  InvalidateRect(s.window, nullptr, FALSE);
  LogText(index, "\n");
}

void QOR_PushColor(int textColour, int backColour) { PushColourIn(CurrentTextWindow, textColour, backColour); }

void QOR_PopColor() { PopColourIn(CurrentTextWindow); }

void PushColourIn(int index, int textColour, int backColour) {
  if (!IsTextWindow(index)) return;
  TextSlot& s = TextSlots[index];
  // Shifts from the far end so no entry is overwritten before it is copied; a ninth nested push
  // drops the oldest pair.
  for (int i = 7; i > 0; --i) {
    s.savedText[i] = s.savedText[i - 1];
    s.savedBack[i] = s.savedBack[i - 1];
  }
  s.savedText[0] = s.textColour;
  s.savedBack[0] = s.backColour;
  s.textColour = textColour;
  s.backColour = backColour;
  ApplyColours(s);
}

void PopColourIn(int index) {
  if (!IsTextWindow(index)) return;
  TextSlot& s = TextSlots[index];
  s.textColour = s.savedText[0];
  s.backColour = s.savedBack[0];
  // The last entry keeps its value, so pops beyond the saved depth go on returning the oldest
  // pair.
  for (int i = 0; i < 7; ++i) {
    s.savedText[i] = s.savedText[i + 1];
    s.savedBack[i] = s.savedBack[i + 1];
  }
  ApplyColours(s);
}
