// Keyboard line input: QOR_Input with its echo, blinking cursor, recall and
// paste, fed through KeyRing by the text window procedure.
#include "text/text_win.h"

#include <cstdio>

#include "core/clipboard_win.h"
#include "core/clock_win.h"
#include "core/commands.h"
#include "core/foreground_win.h"
#include "core/message_pumps_win.h"
#include "core/message_wait_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "core/status_label_win.h"
#include "core/text_encodings_win.h"
#include "qorlib.h"
#include "text/text_layout.h"

TypedKeyRing KeyRing;
std::atomic<int> KeyAction{KeyActionNone};
wchar_t LastLine[256];

namespace {

// The window a line input draws in: the one it reads from, fixed when the
// input starts.
std::atomic<int> EchoWindow{0};

constexpr uint32_t BlinkMs = 200;  // the cursor's half period

bool OwnsWindow(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

// The cursor of a text window as the line editor moves it.
class SlotEcho final : public EchoTarget {
 public:
  explicit SlotEcho(TextSlot& slot) : s_(slot) {}
  void Erase() override { DrawCell(L' ', x, s_.cursorY, 1); }
  void Draw(char16_t c, int cells) override { DrawCell(static_cast<wchar_t>(c), x, s_.cursorY, cells); }
  void RowDown() override {
    s_.cursorY += s_.lineHeight;
    if (ScrollIfNeeded(EchoWindow)) InvalidateRect(s_.window, nullptr, FALSE);
  }
  void RowUp() override { s_.cursorY -= s_.lineHeight; }

 private:
  TextSlot& s_;
};

// Types LastLine into the window, behind whatever already waits in the ring.
void RecallLastLine(HWND window) {
  for (int i = 0; i < 256 && LastLine[i]; ++i) SendMessageW(window, WM_CHAR, LastLine[i], 0);
}

void RestoreStatus() {
  // Once Exit is asked the main window goes away as soon as the worker has
  // left: the label is left as it is.
  if (ExitRequested() && StatusLabel && !OwnsWindow(StatusLabel)) return;
  RestoreStatusText();
}

}  // namespace

void DrawCell(wchar_t c, int x, int y, int cells) {
  const int index = EchoWindow;
  if (!IsTextWindow(index)) return;
  TextSlot& s = TextSlots[index];
  TextOutW(s.bufferDC, x, y, &c, 1);
  const RECT r{x, y, x + cells * s.charWidth, y + s.lineHeight};
  InvalidateRect(s.window, &r, FALSE);
}

void DrawCursorMark(int phase) {
  const int index = EchoWindow;
  if (!IsTextWindow(index)) return;
  const TextSlot& s = TextSlots[index];
  DrawCell(phase ? L'_' : L' ', s.cursorX, s.cursorY, 1);
}

void PasteClipboardLine() {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return;
  ScopedClipboard clipboard;
  if (!clipboard.open()) return;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      const SIZE_T units = GlobalSize(data) / sizeof(wchar_t);
      for (SIZE_T i = 0; i < units; ++i) {
        const wchar_t c = text[i];
        if (c == 0 || c == L'\n' || c == L'\r' || !KeyRing.Put(static_cast<char16_t>(c))) break;
      }
      GlobalUnlock(data);
    }
  }
}

namespace {

// Takes the keyboard for text window `index`: one line input at a time, and
// none once Exit was asked. False when another input holds it.
bool ClaimLineInput(int index) {
  if (ExitRequested()) return false;
  intptr_t none = 0;
  if (!LineInputOwner.compare_exchange_strong(none, index + 1)) return false;
  // Exit may have come between the look and the claim; it clears the owner
  // after setting the quit state, so one of the two looks sees it.
  if (!ExitRequested()) return true;
  intptr_t mine = index + 1;
  LineInputOwner.compare_exchange_strong(mine, 0);
  return false;
}

// Gives the keyboard back; false when it had been taken away already (the
// window closed, or Exit).
bool ReleaseLineInput(int index) {
  intptr_t mine = index + 1;
  return LineInputOwner.compare_exchange_strong(mine, 0);
}

}  // namespace

void QOR_Input(char* buffer) { ReadTypedLine(buffer); }

bool ReadTypedLine(char* buffer) {
  const int index = CurrentTextWindow;
  if (!IsTextWindow(index) || !ClaimLineInput(index)) return false;
  buffer[0] = '\0';
  // From here on the echo, the ring and the recalled line are this input's.
  TextSlot& s = TextSlots[index];
  HWND window = s.window;
  BringToFront(window);
  SetStatusText("Input text");

  EchoWindow = index;
  LineEditor editor(s.charWidth);
  SlotEcho echo(s);
  uint32_t t0 = MillisecondClock();
  int phase = 1;
  bool cursorDue = true;
  bool ended = false;

  for (;;) {
    PumpDialogMessages();
    if (ExitRequested()) break;  // Exit: an empty line
    char16_t c = KeyRing.Take();
    if (c == 9) c = 32;
    if (c == 13) {
      ended = true;
      break;
    }
    switch (KeyAction.exchange(KeyActionNone)) {
      case KeyActionRecall: RecallLastLine(window); break;
      case KeyActionPaste: PasteClipboardLine(); break;
      default: break;
    }
    if (LineInputOwner.load() == 0) break;  // cancelled

    if (c == 8) {
      echo.x = s.cursorX;
      editor.Backspace(s.width, echo);
      s.cursorX = echo.x;
      if (cursorDue) DrawCursorMark(phase);
    } else {
      echo.x = s.cursorX;
      const bool typed = c != 0 && editor.Type(c, s.width, echo);
      s.cursorX = echo.x;
      if (typed || cursorDue) {
        DrawCursorMark(phase);
        cursorDue = false;
      }
    }
    const uint32_t shown = MillisecondClock() - t0;
    if (shown > BlinkMs) {
      t0 = MillisecondClock();
      cursorDue = true;
      phase = 1 - phase;
    } else if (c == 0 && KeyRing.ReadIndex() < 0 && KeyAction.load() == KeyActionNone) {
      // Nothing typed waits (a recall may just have typed some): sleep
      // until the next key, paste, cancel or blink.
      SleepUntilWoken(BlinkMs + 1 - shown);
    }
  }

  if (ReleaseLineInput(index) && ended) {
    DrawCell(L' ', s.cursorX, s.cursorY, 1);
    s.cursorX = 0;
    s.cursorY += s.lineHeight;
    if (ScrollIfNeeded(index)) InvalidateRect(window, nullptr, FALSE);
    const int length = editor.Length();
    for (int i = 0; i < length; ++i) LastLine[i] = static_cast<wchar_t>(editor.Line()[i]);
    LastLine[length] = L'\0';
    // Cut at a whole character when the ANSI form needs more than 255 bytes.
    WideToAnsi(LastLine, buffer, 256);
    LogTypedLine(index, buffer);
  }
  RestoreStatus();
  return true;
}
