// Pictures dropped onto the main window, and those named on the command line,
// open in new 32-bit image windows, one per file, each in the next slot that
// accepts it. Runs on the main thread; the worker creates, loads and repaints
// through the request mailbox.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <vector>

#include "core/mailbox_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "core/app/drops_win.h"
#include "core/text_encodings_win.h"
#include "image/image_files_win.h"
#include "image/slot_table.h"

namespace {

// Drops reach the handler only while the framework is idle; a drop message
// that was already queued when a Start was taken is refused here as well.
bool AcceptingDrops() {
  return CurrentRunPhase() == RunPhase::Idle &&
         (GetWindowLongW(MainWindow, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

struct FullName {
  wchar_t path[PathCapacity];
  const wchar_t* name;  // the last part of `path`
};

bool ReadFullName(const wchar_t* path, FullName& full) {
  wchar_t* namePart = nullptr;
  const DWORD n = GetFullPathNameW(path, PathCapacity, full.path, &namePart);
  full.name = namePart;
  return n > 0 && n < PathCapacity && namePart && *namePart;
}

// Opens the files as one picture (several: side by side) in the first slot
// from `next` on that accepts it; `next` moves past every slot tried. Names
// stay UTF-16 down to the load: an ANSI form can lose characters, and its
// only use is the window title, which names the first file.
void OpenPicture(const wchar_t* const* paths, int count, int& next) {
  std::vector<FullName> names(static_cast<size_t>(count));
  std::vector<const wchar_t*> fullPaths;
  for (int i = 0; i < count; ++i) {
    if (!ReadFullName(paths[i], names[static_cast<size_t>(i)])) return;
    fullPaths.push_back(names[static_cast<size_t>(i)].path);
  }
  int width = 0, height = 0;
  if (QOR_ReadPicturesSizeW(fullPaths.data(), count, &width, &height) != 0) return;
  char ansiName[PathCapacity];
  WideToAnsi(names[0].name, ansiName, PathCapacity);
  while (next < ImageSlotCount) {
    const int slot = next++;
    char title[PathCapacity + 8];
    std::snprintf(title, sizeof title, "%03d %s", slot, ansiName);
    HWND made = nullptr;
    const int created = RequestCreateImage(slot, title, width, height, 32, &made);
    if (created == 1) continue;  // in use: try the next slot
    if (created != 0) return;    // would not fit, or no memory: give up this file
    // The creation selected the new slot; the worker puts the previous
    // selection back after the load, since the selection is its own.
    // A run that starts before the load may free the slot or make another
    // image there: the load goes only into the window made here.
    MarkRestoreAfterLoad(slot, true);
    RequestLoadFiles(slot, made, fullPaths.data(), count);
    MarkRestoreAfterLoad(slot, false);
    RequestUpdateImage(slot);
    return;
  }
}

}  // namespace

void HandleDroppedFiles(HDROP drop) {
  // A drop inside another command's or drop's wait opens nothing: it only
  // gives its block back.
  MainCommandGuard guard;
  if (guard.taken() && AcceptingDrops()) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    int next = 0;
    for (UINT i = 0; i < count; ++i) {
      const UINT length = DragQueryFileW(drop, i, nullptr, 0);
      if (length == 0 || length >= PathCapacity) continue;  // too long for a path: skipped
      wchar_t path[PathCapacity];
      if (DragQueryFileW(drop, i, path, PathCapacity) != length) continue;
      const wchar_t* one = path;
      OpenPicture(&one, 1, next);
    }
  }
  DragFinish(drop);
}

void OpenStartupFiles(int count, wchar_t** files) {
  MainCommandGuard guard;
  if (!guard.taken() || !files || !AcceptingDrops()) return;
  int next = 0;
  if (StartupFilesJoined) {
    if (count > 0) OpenPicture(files, count, next);
    return;
  }
  for (int i = 0; i < count; ++i)
    if (files[i]) OpenPicture(&files[i], 1, next);
}
