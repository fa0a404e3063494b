// The image window's commands: file load and save, zoom, the clipboard, the
// Zoom and Resize dialogues in text window 0, and the hand-off to the tools.
#include "image/image_window_win.h"

#include <cstdio>

#include "core/field_text.h"
#include "core/framework_win.h"
#include "core/subsystems_win.h"
#include "image/image_files_win.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "image/window_rules.h"
#include "qorlib.h"
#include "tools/image_tools_win.h"
#include "tools/pixels.h"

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
    case CommandZoomDialogue: ZoomDialogue(window); break;
    case CommandResizeDialogue: ResizeDialogue(window); break;
    default:
      if (IsImageToolCommand(id)) RunImageTool(window, slot, id);
      break;
  }
}

}  // namespace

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

bool RunImageTool(HWND window, int slot, int id) {
  return RunInspectionTool(window, slot, id) || RunTextDrawingTool(window, slot, id) ||
         RunProcessingTool(window, slot, id) || RunDrawingTool(window, slot, id);
}
