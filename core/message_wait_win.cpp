#include "core/message_wait_win.h"

#include <atomic>

namespace {

std::atomic<DWORD> WorkerThreadId{0};

// Made on first use and kept for the process: the framework may start again
// in the same process, and a waiter may still hold the handle.
HANDLE WakeEvent(bool worker) {
  static const HANDLE events[2] = {CreateEventW(nullptr, FALSE, FALSE, nullptr),
                                   CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  return events[worker ? 1 : 0];
}

}  // namespace

void NoteWorkerThread() { WorkerThreadId = GetCurrentThreadId(); }

void ResetWakeEvents() {
  WorkerThreadId = 0;
  ResetEvent(WakeEvent(false));
  ResetEvent(WakeEvent(true));
}

void WakeWorker() { SetEvent(WakeEvent(true)); }
void WakeMainThread() { SetEvent(WakeEvent(false)); }

void WakeBothThreads() {
  WakeWorker();
  WakeMainThread();
}

void AnswerSentMessages() {
  MSG sent;
  PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

void AnswerSentMessagesNowAndThen() {
  constexpr DWORD EveryMs = 4;
  thread_local DWORD last = 0;
  const DWORD now = GetTickCount();
  if (now - last < EveryMs) return;
  last = now;
  AnswerSentMessages();
}

void SleepUntilWoken(DWORD timeoutMs) {
  HANDLE event = WakeEvent(GetCurrentThreadId() == WorkerThreadId.load());
  MsgWaitForMultipleObjectsEx(1, &event, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}
