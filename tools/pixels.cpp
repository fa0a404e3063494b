#include "qorlib.h"

// The current image as the pixel operations see it; size 0 x 0 while the
// current slot is free.
QOR_PixelView QOR_CurrentPixels{};
int PenX = 0, PenY = 0;
