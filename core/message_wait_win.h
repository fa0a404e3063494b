// The one way the framework's two threads wait. A waiting loop handles its
// thread's messages, looks at what it waits for, and then sleeps in
// SleepUntilWoken until a message arrives, its thread's wake event is
// signalled, or the time is up. Whoever changes something a waiter watches
// (the run state, the mailbox, the typed keys) wakes it with WakeWorker,
// WakeMainThread or WakeBothThreads; the events are auto-reset, so a wake
// that comes between the look and the sleep is not lost.
#pragma once

#include <windows.h>

// Worker: records itself before it runs any user code; every other thread
// waits on the main thread's event.
void NoteWorkerThread();
// Main thread, before the worker starts: puts both events back to
// unsignalled (a framework started again).
void ResetWakeEvents();

// Either thread.
void WakeWorker();
void WakeMainThread();
void WakeBothThreads();

// Either thread, for itself: sleeps until a message is waiting for the
// calling thread (one that was already waiting counts), its wake event is
// signalled, or timeoutMs (INFINITE: no limit) passes. Takes no message
// itself.
void SleepUntilWoken(DWORD timeoutMs);

// Either thread, for itself: handles what other threads sent to the calling
// thread's windows, and nothing that was posted. Wine sends to every window
// the main window owns when it is minimized, restored or dragged, and waits
// for the answer.
void AnswerSentMessages();
// The same at most every few milliseconds, for the calls a long computation
// polls: cheap enough to call in a tight loop.
void AnswerSentMessagesNowAndThen();
