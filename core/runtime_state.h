// Values the main thread and the worker thread share, other than the request
// mailbox (core/mailbox_win.h). Each has one writer at a time. Platform-free.
#pragma once

#include <atomic>
#include <cstdint>

// The run state: one word that changes only by compare-and-swap, so that
// each transition happens once, whoever asks at the same moment.
//
//   phase     Idle -> Starting (Start) -> Running (the worker begins the run)
//             -> Stopping (Stop) -> Idle (the user main function returned).
//             Stop before the run began drops the Start (Starting -> Idle).
//   exit      None -> Asked (Exit, from any phase) -> WorkerLeft (the
//             worker left its loop, or Exit gave up waiting for it).
//
// Once Exit is asked the phase no longer moves: a Start that had not begun
// never begins, and a run that was going stays "running" to the end.
enum class RunPhase : uint32_t { Idle, Starting, Running, Stopping };
enum class ExitStage : uint32_t { None, Asked, WorkerLeft };

struct RunControl {
  std::atomic<uint32_t> word{0};   // the phase in the low byte, the exit stage above it
  std::atomic<uint32_t> stops{0};  // counts Stop and Exit: a wait notes it and ends when it moves
};
extern RunControl RunState;

// Main thread (ChooseStart, ChooseStop, ExitProgram): Start only from Idle;
// Stop and Exit whenever. Each returns whether the phase or exit stage
// changed.
bool AskStart();
bool AskStop();
bool AskExit();
// Worker: Starting -> Running, false when Exit or Stop came first (the user
// main function must not be entered then); Running or Stopping -> Idle,
// false when Exit was asked (the worker leaves, the phase stays).
bool BeginRun();
bool FinishRun();
// The worker left (or was given up on): exit Asked -> WorkerLeft.
void MarkWorkerLeft();

// Either thread: what the word says now.
RunPhase CurrentRunPhase();
ExitStage CurrentExitStage();
// The user main function has been entered and the worker has not gone back
// to idle (after an Exit during a run this stays true).
bool RunInProgress();
// What user code sees of Stop: Stop during this run, or Exit.
bool StopRequested();
bool ExitRequested();
uint32_t StopCount();

// Which text window a line input is reading (0 = none waiting): the line
// input on the worker takes it, Exit on the main thread clears it.
extern std::atomic<intptr_t> LineInputOwner;

// The worker's windows as the main thread may see them. The worker owns its
// windows and the records that describe them (image and text slots, the two
// boxes) and keeps those plain; it publishes a window's handle here once the
// window exists and withdraws it before destroying the window. The main
// thread reads only this when it rebuilds the edge list or offers messages
// to the boxes. A handle read here may belong to a
// window closed just after: calls made with it then fail harmlessly.
struct SharedWindowTable {
  static constexpr int Slots = 256;
  std::atomic<void*> image[Slots]{};  // HWND of each image slot's window
  std::atomic<void*> text[Slots]{};   // HWND of each text slot's window
  std::atomic<void*> inputBox{nullptr};
  std::atomic<void*> buttonBox{nullptr};
};
extern SharedWindowTable SharedWindows;

// 1 while a picker runs (tools/picking_win.cpp). Written by the worker;
// every popup reads it, the main window's too. The pick's end clears it.
extern std::atomic<int> PickMode;

// Clears the run state, LineInputOwner and SharedWindows to their start-up
// values (PickMode is left to the pick's end).
void ResetRuntimeState();
