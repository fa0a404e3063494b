/*
 * Answers from the slot table, testing IsImage before an entry's size is read.
 */
#include "composer/image_info.h"

#include "image/slot_table.h"

bool ImageInUse(int slot) { return IsImage(slot); }
int ImageWidth(int slot) { return IsImage(slot) ? ImageSlots[slot].width : 0; }
int ImageHeight(int slot) { return IsImage(slot) ? ImageSlots[slot].height : 0; }
