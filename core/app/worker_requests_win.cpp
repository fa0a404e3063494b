// What each mailbox request does, on the worker, which owns the slots, the
// text windows and the boxes. Served only while the worker idles.
#include "core/app/app_win.h"
#include "core/foreground_win.h"
#include "core/mailbox_win.h"
#include "image/image_clipboard_win.h"
#include "image/image_files_win.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "text/text_win.h"

void ServeCreateImage(CreateImageRequest& r) {
  r.result = r.slot >= 256 || r.slot < 0
                 ? 4
                 : CreateImageSlot(r.slot, r.title, -1, -1, r.width, r.height, r.depth, 1, 100);
  r.window = r.result == 0 ? UsedImageWindow(r.slot) : nullptr;
}

void ServeUpdateImage(const UpdateImageRequest& r) { QOR_UpdateImage(r.slot); }

void ServeLoadImage(LoadImageRequest& r) {
  // The selection belongs to this thread: select, load and restore here,
  // and only into the image the creation made.
  if (!r.window || UsedImageWindow(r.slot) != r.window) {
    r.result = 2;
    return;
  }
  QOR_SelectImage(r.slot);
  r.result = LoadImageIntoCurrent(r.paths, r.count, 0, 0);
  RestoreImageSelection();
}

void ServePasteBitmap(const PasteBitmapRequest& r) { CopyBitmapToImage(r.slot, r.bitmap); }

void ServeOpenTextWindow(const OpenTextWindowRequest& r) {
  if (r.slot >= 0 && r.slot < 256 && QOR_OpenTextWindow(r.slot, -1, -1, -1, -1) == 1)
    BringToFront(UsedTextWindow(r.slot));
}

void ServeDialogue(const DialogueRequest& r) { RunMainDialogue(r.command); }
