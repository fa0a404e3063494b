#include "core/runtime_state.h"

RunControl RunState;
RequestMailbox Mailbox;
std::atomic<intptr_t> LineInputOwner{0};
SharedWindowTable SharedWindows;

void ResetRuntimeState() {
  RunState.startRequested = 0;
  RunState.running = 0;
  RunState.stopRequested = 0;
  RunState.quitState = 0;
  Mailbox.code = 0;
  Mailbox.done = 1;
  Mailbox.index = Mailbox.x = Mailbox.y = Mailbox.width = Mailbox.height = 0;
  Mailbox.zoom = Mailbox.depth = Mailbox.result = 0;
  Mailbox.title = Mailbox.path = nullptr;
  Mailbox.widePaths = nullptr;
  Mailbox.widePathCount = 0;
  Mailbox.bitmap = nullptr;
  LineInputOwner = 0;
  for (int i = 0; i < SharedWindowTable::Slots; ++i) {
    SharedWindows.image[i] = nullptr;
    SharedWindows.text[i] = nullptr;
  }
  SharedWindows.inputBox = nullptr;
  SharedWindows.buttonBox = nullptr;
}
