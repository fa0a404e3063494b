// The user program's waiting calls: QOR_Wait, the Stop test and QOR_Pause.
// Worker.
#include <windows.h>

#include "core/message_pumps_win.h"
#include "core/message_wait_win.h"
#include "core/runtime_state.h"
#include "core/text_encodings_win.h"
#include "qorlib.h"

int QOR_StopRequested() {
  AnswerSentMessagesNowAndThen();  // a run that only polls keeps the main window answered
  return StopRequested() ? 1 : 0;
}

int QOR_ExitRequested() {
  AnswerSentMessagesNowAndThen();
  return ExitRequested() ? 1 : 0;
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
