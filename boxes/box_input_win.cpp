// QOR_WaitForInput: a wait that a press of the button box or an edited
// input-box field ends.
#include "boxes/boxes_win.h"
#include "qorlib.h"

#include "core/message_pumps_win.h"

unsigned BoxInputSerial = 0;

namespace {

// The serial the last wait returned at: input that arrived after it (while
// the program was busy between two waits) ends the next wait at once.
unsigned SeenSerial = 0;

bool InputArrived() { return BoxInputSerial != SeenSerial; }

}  // namespace

void ResetBoxInput() { BoxInputSerial = SeenSerial = 0; }

int QOR_WaitForInput(int ms) {
  const int result = PumpWhileWaiting(ms, InputArrived);
  SeenSerial = BoxInputSerial;
  return result;
}
