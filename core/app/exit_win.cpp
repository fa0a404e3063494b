// Exit: the main thread tells the worker to leave and waits for it, then
// ends the main window.
#include "core/app/app_win.h"

#include "core/clock_win.h"
#include "core/message_wait_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "text/text_win.h"

namespace {

// Ends the process at once, running nothing that could take a lock: used
// only after the worker had to be killed, since the killed thread may hold
// the heap's lock or the loader's.
[[noreturn]] void EndProcessNow(UINT code) {
  TerminateProcess(GetCurrentProcess(), code);
  for (;;) Sleep(INFINITE);
}

}  // namespace

// Meanwhile this thread answers only what is sent to it (the worker may be
// setting the status label, or turning drops off); posted messages wait for
// the main loop.
void EndWorker(UINT killedCode) {
  AskExit();
  // After the exit state, as a line input claims the keyboard before it
  // looks at it: one of the two sees the other. A waiting input returns an
  // empty line.
  LineInputOwner = 0;
  WakeBothThreads();
  CloseAllLogs();
  const uint32_t t0 = MillisecondClock();
  for (;;) {
    const uint32_t waited = MillisecondClock() - t0;
    if (waited >= 2000) break;
    HANDLE worker = WorkerThread;
    const DWORD woken = MsgWaitForMultipleObjectsEx(1, &worker, 2000 - waited, QS_SENDMESSAGE, 0);
    if (woken == WAIT_OBJECT_0) break;
    MSG sent;
    PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  if (WaitForSingleObject(WorkerThread, 0) == WAIT_TIMEOUT) {
    TerminateThread(WorkerThread, 1);
    EndProcessNow(killedCode);
  }
  MarkWorkerLeft();
  CloseHandle(WorkerThread);
  WorkerThread = nullptr;
}

void ExitProgram() {
  if (!MainWindow || !WorkerThread) return;  // already leaving
  EndWorker(0);
  HWND window = MainWindow;
  DestroyWindow(window);
}
