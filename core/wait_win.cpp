// The user program's waiting calls: QOR_Wait, the Stop test and QOR_Pause.
#include "core/framework_win.h"
#include "qorlib.h"

int QOR_StopRequested() { return RunState.stopRequested.load(); }

int PumpWhileWaiting(int ms, bool (*until)()) {
  LARGE_INTEGER frequency, t0, now;
  QueryPerformanceFrequency(&frequency);
  const double scale = 1000.0 / static_cast<double>(frequency.QuadPart);  // ms per tick
  QueryPerformanceCounter(&t0);
  for (;;) {
    QueryPerformanceCounter(&now);
    const auto elapsed = static_cast<long long>(static_cast<double>(now.QuadPart - t0.QuadPart) * scale + 0.5);
    if (elapsed >= ms) return 0;
    PumpDialogMessages();
    if (RunState.stopRequested.load()) return 1;
    if (until && until()) return 2;
    // Sleep until a message arrives or a millisecond has passed: the windows
    // answer as promptly as with a bare poll, without spinning a core.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
}

int QOR_Wait() { return PumpWhileWaiting(1000, nullptr); }

void QOR_Pause(const char* text) {
  wchar_t wide[256];
  AnsiToWide(text, wide, 256);
  MessageBoxW(nullptr, wide, L"Pause", MB_OK);
}

void QOR_PauseW(const wchar_t* text) { MessageBoxW(nullptr, text, L"Pause", MB_OK); }
