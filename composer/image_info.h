// What the composer needs to know about an image slot without selecting it
// (a selection would be recorded in the selection history).
#pragma once

bool ImageInUse(int slot);
int ImageWidth(int slot);   // 0 when the slot is free
int ImageHeight(int slot);  // 0 when the slot is free
