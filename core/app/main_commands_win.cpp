// The main window's popup menu, Paste into a new image, the three dialogues
// typed into a text window, Text Window and Window Info. They run on the
// main thread and reach the worker through the request posters, which keep
// serving this thread's messages while they wait; the dialogues themselves
// run on the worker (worker_dialogues_win.cpp). Window Info is no request:
// it posts its command to the text window, whose thread answers it.
#include "core/app/main_commands_win.h"

#include <cstdio>

#include "core/commands.h"
#include "core/mailbox_win.h"
#include "core/menus_win.h"
#include "core/runtime_state.h"
#include "image/image_clipboard_win.h"
#include "image/slot_table.h"
#include "text/text_win.h"

namespace {

constexpr int Greyed = MFS_GRAYED | MFS_DISABLED;

// A new image titled by its slot, in the lowest slot free when the worker
// serves the request: the slots are the worker's, and a run may take one
// while the request waits for it to end. The slot, or -1.
int CreateInLowestFreeSlot(int width, int height, int depth) {
  return CreateInLowestSlot([&](int slot) {
    char title[8];
    std::snprintf(title, sizeof title, "%03d", slot);
    return RequestCreateImage(slot, title, width, height, depth);
  });
}

void PasteAsNewImage() {
  uint32_t colours[256];
  int count = 0;
  HBITMAP bitmap = GetClipboardBitmap(colours, &count);
  BITMAP size{};
  if (!bitmap) return;
  if (!GetObjectW(bitmap, sizeof size, &size)) {
    DeleteObject(bitmap);
    return;
  }
  const int slot = CreateInLowestFreeSlot(size.bmWidth, size.bmHeight, 32);
  if (slot < 0) {
    DeleteObject(bitmap);
    return;
  }
  RequestPasteBitmap(slot, bitmap);  // the worker deletes it
  RequestUpdateImage(slot);
}

// The dialogues print into and read from a text window, which only the
// worker may touch: the whole dialogue is one request.
void ImageWindowDialogue() { RequestDialogue(CommandNewImageWindow); }
void InputBoxDialogue() { RequestDialogue(CommandNewInputBox); }
void ButtonBoxDialogue() { RequestDialogue(CommandNewButtonBox); }

void NewTextWindow() {
  for (int index = 0; index < TextSlotCount; ++index)
    if (!UsedTextWindow(index)) {
      RequestOpenTextWindow(index);
      return;
    }
}

void WindowInfo() {
  if (!UsedTextWindow(CurrentTextWindow.load())) RequestOpenTextWindow(0);
  if (HWND window = UsedTextWindow(CurrentTextWindow.load()))
    PostMessageW(window, WM_COMMAND, CommandWindowInfo, 0);
}

}  // namespace

// A Start the worker has taken but not yet begun counts as a run: the worker
// looked at the guard already, and a command's request would wait for the
// whole run.
bool MainCommandsGreyed() { return CurrentRunPhase() != RunPhase::Idle || LineInputOwner.load() != 0; }

void ShowMainPopup(HWND window) {
  if (PickMode.load() != 0) return;
  const int state = MainCommandsGreyed() ? Greyed : 0;
  HMENU menu = CreatePopupMenu();
  AddMenuItem(menu, 0, state, CommandMainPaste, "Paste\tCtrl+V");
  AddMenuSeparator(menu, 1);
  AddMenuItem(menu, 2, state, CommandStart, "Start");
  AddMenuItem(menu, 3, 0, CommandStop, "Stop");
  AddMenuItem(menu, 4, 0, CommandExit, "E&xit");
  AddMenuSeparator(menu, 5);
  AddMenuItem(menu, 6, state, CommandNewImageWindow, "Image Window");
  AddMenuItem(menu, 7, state, CommandNewTextWindow, "Text Window");
  AddMenuItem(menu, 8, state, CommandNewInputBox, "Input Box");
  AddMenuItem(menu, 9, state, CommandNewButtonBox, "Button Box");
  AddMenuSeparator(menu, 10);
  AddMenuItem(menu, 11, state, CommandWindowInfo, "&Window Info.\tCtrl+W");
  POINT at{};
  GetCursorPos(&at);
  const int chosen = static_cast<int>(
      TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, window, nullptr));
  DestroyMenu(menu);
  // The menu stayed open while a run or a line input may have begun.
  if (chosen == CommandStart && MainCommandsGreyed()) return;
  if (chosen != 0) SendMessageW(window, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}

bool RunMainCommand(int id) {
  void (*command)() = nullptr;
  switch (id) {
    case CommandMainPaste: command = PasteAsNewImage; break;
    case CommandNewImageWindow: command = ImageWindowDialogue; break;
    case CommandNewTextWindow: command = NewTextWindow; break;
    case CommandNewInputBox: command = InputBoxDialogue; break;
    case CommandNewButtonBox: command = ButtonBoxDialogue; break;
    case CommandWindowInfo: command = WindowInfo; break;
    default: return false;
  }
  // Checked again here: Ctrl+V and Ctrl+W post their commands, and a popup's
  // choice may be older than the state it was greyed by.
  if (MainCommandsGreyed()) return true;
  MainCommandGuard guard;
  if (guard.taken()) command();
  return true;
}
