#include "core/framework_win.h"
#include "qorlib.h"

int QOR_StopRequested() { return RunState.stopRequested.load(); }

int QOR_Wait(int ms) {
  const uint32_t t0 = MillisecondClock();
  while (MillisecondClock() - t0 < static_cast<uint32_t>(ms)) {
    if (RunState.stopRequested.load()) return 1;
    PumpDialogMessages();
    Sleep(1);
  }
  return 0;
}
