#include "core/runtime_state.h"

#include "core/fresh_record.h"

RunControl RunState;
std::atomic<intptr_t> LineInputOwner{0};
SharedWindowTable SharedWindows;
std::atomic<int> PickMode{0};

namespace {

constexpr uint32_t Pack(RunPhase phase, ExitStage exit) {
  return static_cast<uint32_t>(phase) | static_cast<uint32_t>(exit) << 8;
}
RunPhase PhaseOf(uint32_t word) { return static_cast<RunPhase>(word & 0xFF); }
ExitStage ExitOf(uint32_t word) { return static_cast<ExitStage>(word >> 8); }

// One phase move, taken only while no Exit was asked.
bool MovePhase(RunPhase from, RunPhase to) {
  uint32_t expected = Pack(from, ExitStage::None);
  return RunState.word.compare_exchange_strong(expected, Pack(to, ExitStage::None));
}

// Moves the exit stage from `from` to `to`, keeping the phase.
bool MoveExit(ExitStage from, ExitStage to) {
  uint32_t word = RunState.word.load();
  while (ExitOf(word) == from)
    if (RunState.word.compare_exchange_weak(word, Pack(PhaseOf(word), to))) return true;
  return false;
}

}  // namespace

bool AskStart() { return MovePhase(RunPhase::Idle, RunPhase::Starting); }

bool AskStop() {
  RunState.stops.fetch_add(1);
  // One look at the whole word per try: the worker's Starting -> Running may
  // land between two separate moves and would leave both failing.
  uint32_t word = RunState.word.load();
  for (;;) {
    if (ExitOf(word) != ExitStage::None) return false;
    RunPhase to;
    switch (PhaseOf(word)) {
      case RunPhase::Running: to = RunPhase::Stopping; break;
      case RunPhase::Starting: to = RunPhase::Idle; break;
      default: return false;
    }
    if (RunState.word.compare_exchange_weak(word, Pack(to, ExitStage::None))) return true;
  }
}

bool AskExit() {
  RunState.stops.fetch_add(1);
  return MoveExit(ExitStage::None, ExitStage::Asked);
}

bool BeginRun() { return MovePhase(RunPhase::Starting, RunPhase::Running); }

bool FinishRun() { return MovePhase(RunPhase::Running, RunPhase::Idle) || MovePhase(RunPhase::Stopping, RunPhase::Idle); }

void MarkWorkerLeft() { MoveExit(ExitStage::Asked, ExitStage::WorkerLeft); }

RunPhase CurrentRunPhase() { return PhaseOf(RunState.word.load()); }
ExitStage CurrentExitStage() { return ExitOf(RunState.word.load()); }

bool RunInProgress() {
  const RunPhase phase = CurrentRunPhase();
  return phase == RunPhase::Running || phase == RunPhase::Stopping;
}

bool StopRequested() {
  const uint32_t word = RunState.word.load();
  return PhaseOf(word) == RunPhase::Stopping || ExitOf(word) != ExitStage::None;
}

bool ExitRequested() { return CurrentExitStage() != ExitStage::None; }

uint32_t StopCount() { return RunState.stops.load(); }

void ResetRuntimeState() {
  MakeAfresh(RunState);
  LineInputOwner = 0;
  MakeAfresh(SharedWindows);
}
