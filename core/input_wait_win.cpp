// QOR_WaitForInput: a wait that input for the program ends (see
// core/input_wait.h for what moves the serial on).
#include "core/input_wait.h"

#include "core/message_pumps_win.h"
#include "qorlib.h"

unsigned InputSerial = 0;

namespace {

// The serial the last wait returned at: input that arrived after it (while
// the program was busy between two waits) ends the next wait at once.
unsigned SeenSerial = 0;

bool InputArrived() { return InputSerial != SeenSerial; }

}  // namespace

void ResetInputSerial() { InputSerial = SeenSerial = 0; }

int QOR_WaitForInput(int ms) {
  const int result = PumpWhileWaiting(ms, InputArrived);
  SeenSerial = InputSerial;
  return result;
}
