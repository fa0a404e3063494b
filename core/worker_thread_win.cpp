// The worker thread's loop: the user setup, then idling, serving requests
// and running the user main function on each Start.
#include "core/worker_thread_win.h"

#include <shellapi.h>

#include "core/mailbox_win.h"
#include "core/message_pumps_win.h"
#include "core/message_wait_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "core/snapping_win.h"
#include "qorlib.h"

namespace {

void DropTypedKeys() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
}

// One Start: false when Exit came, and the worker leaves its loop.
bool RunOnce() {
  // A send to the main thread, which serves it even inside Exit's wait:
  // Exit may come meanwhile, and then wins over this Start.
  DragAcceptFiles(MainWindow, FALSE);
  if (!BeginRun()) {  // Exit or Stop came first: the user main function is never entered
    if (ExitRequested()) return false;
    DragAcceptFiles(MainWindow, TRUE);
    return true;
  }
  UserMain();
  // Keys typed into the worker's windows while the run took no messages
  // were meant for that run: S, C, X or Esc must not act after it.
  DropTypedKeys();
  if (!FinishRun()) return false;  // Exit during the run: the phase stays Running or Stopping
  DragAcceptFiles(MainWindow, TRUE);
  return true;
}

}  // namespace

DWORD WINAPI WorkerMain(LPVOID) {
  NoteWorkerThread();
  UserSetup();
  RebuildEdgeList();
  while (!ExitRequested()) {
    PumpDialogMessages();
    if (Mailbox.code.load(std::memory_order_acquire) != RequestNone) ServeRequest();
    // A Start waits while a main window command or a drop runs: it may be
    // between two of its requests (a picture's window made, its pixels not
    // yet loaded), and a run would keep the rest from being served.
    if (CurrentRunPhase() == RunPhase::Starting && !MainCommandRunning()) {
      if (!RunOnce()) break;
      continue;  // look again before sleeping: a request may have waited for the run's end
    }
    // A message, a request, a Start or an Exit wakes the worker. A wait
    // inside a command dispatched above (a pick, a line input) may have
    // taken Exit's wake already: look once more before sleeping.
    if (ExitRequested()) break;
    SleepUntilWoken(INFINITE);
  }
  MarkWorkerLeft();
  WakeMainThread();
  // Only what Exit's wait may be sending: a command posted before Exit (a
  // Load, Start Log) must not act after it.
  AnswerSentMessages();
  return 0;
}
