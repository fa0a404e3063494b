// The user program's waiting calls: QOR_Wait, the Stop test and QOR_Pause.
#include "core/framework_win.h"
#include "core/message_wait_win.h"
#include "qorlib.h"

int QOR_StopRequested() {
  AnswerSentMessagesNowAndThen();  // a run that only polls keeps the main window answered
  return StopRequested() ? 1 : 0;
}

int QOR_ExitRequested() {
  AnswerSentMessagesNowAndThen();
  return ExitRequested() ? 1 : 0;
}

int PumpWhileWaiting(int ms, bool (*until)()) {
  const uint32_t t0 = MillisecondClock();
  const uint32_t limit = ms > 0 ? static_cast<uint32_t>(ms) : 0;
  for (;;) {
    const uint32_t elapsed = MillisecondClock() - t0;
    if (elapsed >= limit) return 0;
    PumpDialogMessages();
    if (StopRequested()) return 1;
    // Presses and commits happen inside the pump, on this thread: looking
    // after each pump is enough, and the sleep ends at the next message.
    if (until && until()) return 2;
    SleepUntilWoken(limit - elapsed);  // Stop and Exit wake this thread
  }
}

int QOR_Wait() { return PumpWhileWaiting(1000, nullptr); }

int QOR_TakeMessages() {
  PumpDialogMessages();
  return StopRequested() ? 1 : 0;
}

void QOR_Pause(const char* text) {
  wchar_t wide[256];
  AnsiToWide(text, wide, 256);
  MessageBoxW(nullptr, wide, L"Pause", MB_OK);
}

void QOR_PauseW(const wchar_t* text) { MessageBoxW(nullptr, text, L"Pause", MB_OK); }
