// The one reset of every subsystem's process-wide records (docs/architecture.md
// lists them). Main thread, before any other thread of the framework runs.
#include "boxes/boxes_win.h"
#include "core/app/app_win.h"
#include "core/input_wait.h"
#include "core/mailbox_win.h"
#include "core/message_wait_win.h"
#include "core/runtime_state.h"
#include "image/image_window_win.h"
#include "image/slot_table.h"
#include "text/text_win.h"
#include "tools/image_tools_win.h"
#include "tools/picking_win.h"
#include "tools/pixels.h"
#include "tools/text_cursor.h"

void ResetProcessState() {
  ResetRuntimeState();      // run control, LineInputOwner, the published windows
  ResetMailbox();           // no request left over
  ResetWakeEvents();        // no wake left over from an earlier start
  ResetImageSlotTable();    // every slot free, CurrentImage 0, an empty history
  ResetTextSlots();         // every slot free, text window 0 current, the line input's ring
  ResetDrawingState();      // the pen and the drawing colours
  ResetCustomColours();     // the colour dialogue's custom colours
  ResetTextDrawingState();  // where text goes into images, the font's size
  InputBox = InputBoxRecord{};
  ButtonBox = ButtonBoxRecord{};
  ResetInputSerial();
  // The window commands that a layer above their window's serves.
  ImageTools = {RunImageTool, PickPlacement};
  TextServices = {GenerateLayoutSource, PrintDrawingColours};
}
