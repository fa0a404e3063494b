// The image window's commands: file load and save, zoom, the clipboard, and
// the hand-off to the tools (which also ask the Zoom and Resize dialogues).
#include "image/image_window_win.h"

#include "core/commands.h"
#include "core/runtime_state.h"
#include "image/image_files_win.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "image/window_rules.h"
#include "qorlib.h"

namespace {

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

void LoadIntoWindow(HWND window) {
  const int slot = SelectImageByWindow(window);
  if (slot < 0) return;
  wchar_t path[PathCapacity];
  if (ChooseLoadFile(nullptr, path) != 0 || !ReclaimWindowImage(slot, window)) return;
  QOR_LoadImageW(path, 0, 0);
  Redraw(window);
}

void SaveWindowAs(HWND window) {
  const int slot = SelectImageByWindow(window);
  if (slot < 0) return;
  wchar_t path[PathCapacity];
  if (ChooseSaveFile(nullptr, path) != 0 || !ReclaimWindowImage(slot, window)) return;
  SaveCurrentImageToChosen(path);
}

// Served from above (see ImageToolServices); nothing while unset.
void RunTool(HWND window, int slot, int id) {
  if (ImageTools.runTool) ImageTools.runTool(window, slot, id);
}

void Cut(HWND window, int slot) {
  if (CopyImageToClipboard(slot) != 0) return;  // the pixels stay when nothing was copied
  ClearImagePixels(slot);
  Redraw(window);
}

void RunCommand(HWND window, int slot, int id) {
  switch (id) {
    case CommandLoadImage: LoadIntoWindow(window); break;
    case CommandSaveImageAs: SaveWindowAs(window); break;
    case CommandDestroyImage: QOR_DestroyImage(slot); break;
    case CommandZoom50: SetImageZoom(slot, 50); break;
    case CommandZoom100: SetImageZoom(slot, 100); break;
    case CommandZoom200: SetImageZoom(slot, 200); break;
    case CommandCut: Cut(window, slot); break;
    case CommandCopy: CopyImageToClipboard(slot); break;
    case CommandPastePlaced: PasteClipboardIntoImage(slot, -1, -1); break;
    case CommandPasteTopLeft: PasteClipboardIntoImage(slot, 0, 0); break;
    case CommandZoomDialogue:
    case CommandResizeDialogue: RunTool(window, slot, id); break;  // they ask in a text window
    default:
      if (IsImageToolCommand(id)) RunTool(window, slot, id);
      break;
  }
}

}  // namespace

ImageToolServices ImageTools;

void RunImageWindowCommand(HWND window, int id) {
  const int slot = FindImageByWindow(window);
  if (slot < 0) return;
  // A user program inside a call that pumps (QOR_Printf, QOR_Wait) must find
  // its own selection when it goes on; when idle, the window's slot stays
  // current after the commands that select it.
  const bool running = RunInProgress();
  const SavedSelection saved = SaveSelection();
  RunCommand(window, slot, id);
  if (running) PutSelectionBack(saved);
}
