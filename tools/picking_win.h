// Point picking: modal loops on the worker thread that ask the user to click
// on an image window, with XOR feedback drawn into the image, and return the
// picked positions in image pixels.
//
// Every picker returns 0 when the points were picked; 1 when the pick was
// cancelled (right or middle click, Stop or Exit, or the target window went
// away), the image then unchanged; 2 when it could not start (slot outside
// 0..255, free or without a window, or another pick running), the outputs
// then untouched. On 0 and 1 the outputs are set (zeros when cancelled early).
// The target slot is the current image afterwards.
#pragma once

#include <windows.h>

#include "core/pick_input.h"

// Two points: x0 <= x1 and y0 <= y1 for the rectangle; the line keeps the
// click order; the circle is centred on the first click through the second,
// r = floor(sqrt(dx*dx + dy*dy) + 0.5).
int PickRectangle(int slot, int& x0, int& y0, int& x1, int& y1);
int PickLine(int slot, int& x0, int& y0, int& x1, int& y1);
int PickCircle(int slot, int& cx, int& cy, int& r);
// One point: plain, with a guide across the row or down the column, or with a
// w x h box centred on the mouse (diagonals from 9 x 9), for placing a paste.
int PickPoint(int slot, int& x, int& y);
int PickRow(int slot, int& x, int& y);
int PickColumn(int slot, int& x, int& y);
int PickPlacement(int slot, int w, int h, int& x, int& y);

// Ends a pick: the status label's "%d-bit color", PickMode 0, PickTarget -1,
// and the main window takes dropped files again (when no run is in progress).
void EndPicking();
