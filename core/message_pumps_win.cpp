#include "core/message_pumps_win.h"

#include <windows.h>

#include "core/clock_win.h"
#include "core/message_wait_win.h"
#include "core/shared_windows_win.h"

namespace {

// A nested pump must not swallow the quit message that ends the main loop.
bool TakeMessage(MSG& msg) {
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  return true;
}

bool IsDialogMessageFor(HWND box, MSG& msg) { return box && IsDialogMessageW(box, &msg); }

}  // namespace

void PumpMessages() {
  MSG msg;
  while (TakeMessage(msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void PumpDialogMessages() {
  MSG msg;
  while (TakeMessage(msg)) {
    if (IsDialogMessageFor(PublishedWindow(SharedWindows.inputBox), msg)) continue;
    if (IsDialogMessageFor(PublishedWindow(SharedWindows.buttonBox), msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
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
