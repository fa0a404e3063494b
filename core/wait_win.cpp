// The user program's waiting calls: QOR_Wait, the Stop test and QOR_Pause.
#include "core/framework_win.h"
#include "core/message_wait_win.h"
#include "qorlib.h"

int QOR_StopRequested() { return StopRequested() ? 1 : 0; }

int QOR_Wait() {
  const uint32_t t0 = MillisecondClock();
  for (;;) {
    const uint32_t elapsed = MillisecondClock() - t0;
    if (elapsed >= 1000) return 0;
    PumpDialogMessages();
    if (StopRequested()) return 1;
    SleepUntilWoken(1000 - elapsed);  // Stop and Exit wake this thread
  }
}

void QOR_Pause(const char* text) {
  wchar_t wide[256];
  AnsiToWide(text, wide, 256);
  MessageBoxW(nullptr, wide, L"Pause", MB_OK);
}

void QOR_PauseW(const wchar_t* text) { MessageBoxW(nullptr, text, L"Pause", MB_OK); }
