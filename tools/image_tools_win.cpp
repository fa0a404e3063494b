// The hand-off of the image window's tool commands to the tools, and its Zoom
// and Resize dialogues: questions asked in text window 0, answered with numbers.
#include "tools/image_tools_win.h"

#include <cstdio>

#include "core/commands.h"
#include "core/field_text.h"
#include "core/runtime_state.h"
#include "image/image_slots_win.h"
#include "qorlib.h"
#include "text/text_win.h"

namespace {

// One question in text window 0 (opened or brought forward), answered as a
// decimal integer. False when the answer cannot be trusted: the text window
// that was read closed meanwhile (the input then returns an empty line), or
// Exit came.
bool AskNumber(const char* question, int slot, int& value) {
  QOR_OpenTextWindow(0, -1, -1, -1, -1);
  const HWND textWindow = UsedTextWindow(0);
  if (!textWindow) return false;
  char prompt[64];
  std::snprintf(prompt, sizeof prompt, question, slot);
  QOR_Printf("%s", prompt);
  char line[256] = {};
  QOR_Input(line);
  if (ExitRequested() || UsedTextWindow(0) != textWindow) return false;
  value = ParseFieldInt(line);
  return true;
}

void ZoomDialogue(HWND window) {
  const int slot = FindImageByWindow(window);
  int zoom = 0;
  if (slot < 0 || !AskNumber("[%d] Zoom(%%)=", slot, zoom)) return;
  if (FindImageByWindow(window) == slot) SetImageZoom(slot, zoom);
}

void ResizeDialogue(HWND window) {
  const int slot = FindImageByWindow(window);
  int width = 0, height = 0;
  if (slot < 0 || !AskNumber("[%d] New x-size(pixel)=", slot, width)) return;
  if (FindImageByWindow(window) != slot || !AskNumber("[%d] New y-size(pixel)=", slot, height)) return;
  if (FindImageByWindow(window) == slot) QOR_ResizeImage(slot, width, height);
}

}  // namespace

bool RunImageDialogue(HWND window, int slot, int id) {
  switch (id) {
    case CommandZoomDialogue: ZoomDialogue(window); return true;
    case CommandResizeDialogue: ResizeDialogue(window); return true;
    default: return false;
  }
}

bool RunImageTool(HWND window, int slot, int id) {
  return RunInspectionTool(window, slot, id) || RunTextDrawingTool(window, slot, id) ||
         RunProcessingTool(window, slot, id) || RunDrawingTool(window, slot, id) ||
         RunImageDialogue(window, slot, id);
}
