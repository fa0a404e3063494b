// The renderers' inner steps, opened for the tests that check them against
// an independent reference. The program itself calls none of these.
#pragma once

#include "composer/render.h"

// Per channel a × (1 − t) + b × t, truncated toward zero, packed 0x00RRGGBB.
int BlendColours(int a, int b, double t);

// Writes one colour into the slanted sub-pixel column s of a band of three
// rows, in the current image; the other channels of each pixel stay.
void WriteSubpixelColumn(int s, int colour, int band);

// The Beta renderer's view table of the last render, for inspection.
struct BetaViewTable {
  const int* viewIndex;
  const unsigned char* isBoundary;
  const double* boundaryFraction;
  int size;
};
BetaViewTable LastBetaViewTable();
