// Paint: the scanline fill of a 4-connected region of the current image.
#pragma once

#include <cstddef>

// Paints the region of equal pixel values around (x, y), 4-connected, with
// what drawing in DrawColour stores (the word itself at 32 bits, its low byte
// at 8 bits). Each run of the region is painted as one horizontal line, left
// to right, and the pen is left at the end of the last run. Nothing happens
// when (x, y) is outside the image or already holds that value.
// 0 done; 1 the seed stack could not grow, so the fill stopped after its
// current run with part of the region unpainted.
int FloodFill(int x, int y);
// The same with the seed stack treated as full beyond maxSeeds entries.
int FloodFillWithSeedLimit(int x, int y, size_t maxSeeds);
