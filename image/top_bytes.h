// The 32-bit pixel layout keeps the top byte of every word 0; GDI and GDI+
// may set it when they draw (transparency from another program's picture).
#pragma once

#include <cstdint>

// Clears the top byte of the words in the w x h rectangle at (x, y) of a
// top-down image of width x height words, clipped to the image.
void ClearTopBytes(uint32_t* pixels, int width, int height, int x, int y, int w, int h);
