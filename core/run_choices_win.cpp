#include "core/run_choices_win.h"

#include "core/message_wait_win.h"
#include "core/runtime_state.h"

void ChooseStart() {
  if (AskStart()) WakeWorker();
}

void ChooseStop() {
  AskStop();
  WakeBothThreads();  // a wait ends on any Stop, inside a run or not
}
