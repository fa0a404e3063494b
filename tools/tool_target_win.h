// What the image tools check after each wait that serves messages (a pick, a
// typed line, a dialogue): the window they were chosen on may have closed.
#pragma once

#include "core/framework_win.h"

#include "image/slot_table.h"
#include "qorlib.h"

// True while `slot` still holds the image shown in `window`; it is then the
// current image again, should another have become current meanwhile. False
// when the window lost its image: the tool ends without touching it.
inline bool ReclaimToolTarget(int slot, HWND window) {
  if (!IsImage(slot) || ImageSlots[slot].window != window) return false;
  if (CurrentImage != slot) QOR_SelectImage(slot);
  return true;
}
