// The main window's three dialogues typed into a text window: Image Window,
// Input Box and Button Box. The main thread hands each one over whole as a
// request and waits; they run here, on the worker, which owns the text
// window they print into and read from, the slots they create and the boxes
// they reopen. Served while the worker idles, so no run starts inside one.
#include <cstdio>

#include "boxes/box_geometry.h"
#include "boxes/boxes_win.h"
#include "core/app/app_win.h"
#include "core/commands.h"
#include "core/field_text.h"
#include "core/foreground_win.h"
#include "core/runtime_state.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "text/text_win.h"

namespace {

// Text window 0 opened (and made current), or brought forward as it is.
void ShowTextWindowZero() {
  if (HWND open = UsedTextWindow(0)) BringToFront(open);
  else QOR_OpenTextWindow(0, -1, -1, -1, -1);
}

// One answer typed into the current text window, as a number. False when
// the dialogue must stop: Exit was chosen, another line input holds the
// keyboard, or the window it read from closed (or never opened).
bool ReadNumber(const char* prompt, int* value) {
  if (ExitRequested()) return false;
  QOR_Printf("%s", prompt);
  const int reading = CurrentTextWindow.load();
  HWND window = UsedTextWindow(reading);
  char line[256] = {};
  if (!window || !ReadTypedLine(line) || ExitRequested() || UsedTextWindow(reading) != window) return false;
  *value = ParseFieldInt(line);
  return true;
}

void ImageWindowDialogue() {
  ShowTextWindowZero();
  QOR_Printf("Creating ImageWindow...\n");
  int width = 0, height = 0, depth = 0;
  if (!ReadNumber(" Width=", &width) || !ReadNumber("Height=", &height) || !ReadNumber("Bit[32 or 8]=", &depth))
    return;
  if (depth != 32 && depth != 8) return;
  CreateInLowestSlot([&](int slot) {
    char title[8];
    std::snprintf(title, sizeof title, "%03d", slot);
    return CreateImageSlot(slot, title, -1, -1, width, height, depth, 1, 100);
  });
}

void InputBoxDialogue() {
  ShowTextWindowZero();
  QOR_Printf("Creating InpuxBox...\n");
  int items = 0;
  if (ReadNumber("How many items? >", &items)) ReopenInputBox(items);
}

void ButtonBoxDialogue() {
  ShowTextWindowZero();
  QOR_Printf("Creating ButtonBox...\n");
  int columns = 0, rows = 0;
  if (!ReadNumber("Number[X]=>", &columns) || !ReadNumber("Number[Y]=>", &rows)) return;
  // Reopening closes the open box first: a grid that cannot open keeps it.
  if (IsValidButtonGrid(columns, rows)) ReopenButtonBox(columns, rows);
}

}  // namespace

void RunMainDialogue(int command) {
  switch (command) {
    case CommandNewImageWindow: ImageWindowDialogue(); break;
    case CommandNewInputBox: InputBoxDialogue(); break;
    case CommandNewButtonBox: ButtonBoxDialogue(); break;
    default: break;
  }
}
