// Bringing windows forward: QOR_SetForeground, and the one way the framework
// makes one of its own windows the active one.
#include "core/foreground_win.h"

#include "core/commands.h"
#include "core/process_records_win.h"
#include "qorlib.h"

static_assert(AppMessageBase == WM_APP, "private messages are offsets from WM_APP");

// Under Wine's X11 driver the X keyboard focus follows Win32 activation, and
// the driver stamps its focus request with the calling thread's message time
// (GetMessageTime). X drops a request older than its last focus change. A
// thread that has taken no message since a person clicked another thread's
// window (the worker, making a run's windows after Start was clicked on the
// main window) then activates its window for Win32 only: keys still go to
// the window X focused, and a later click on the new window changes nothing,
// as it is active already. Taking a message posted just now makes the time
// current; on Windows this costs one message.
void TakeCurrentMessageTime() {
  if (!PostThreadMessageW(GetCurrentThreadId(), MessageCurrentTime, 0, 0)) return;
  MSG msg;
  PeekMessageW(&msg, reinterpret_cast<HWND>(-1), MessageCurrentTime, MessageCurrentTime, PM_REMOVE);
}

void BringToFront(HWND window) {
  TakeCurrentMessageTime();
  SetForegroundWindow(window);
}

// A click activates its window before the click's message is taken, so Wine
// stamps that focus request with the thread's previous message time. When
// the worker has given the focus to one of its windows since (a text window
// it opened at a dialogue's request), that time is older than X's last focus
// change and the request is dropped: the window is active for Win32 while
// keys, popup menus included, still go to the worker's window. While the
// click's own message is handled the thread's time is the press's, which is
// never older than a change made before it: asking again then succeeds.
void TakeFocusAtClick(HWND window) {
  if (GetForegroundWindow() != window) return;
  SetFocus(nullptr);
  SetFocus(window);
}

int QOR_SetForeground(int window) {
  HWND main = MainWindow;
  if (window != QORMAINWINDOW || !main) return 1;
  SetForegroundWindow(main);
  return 0;
}
