// Lines, boxes and circles in the current image, plain and XOR, outlined and
// filled. Everything outside the image is clipped pixel by pixel; every XOR
// figure inverts each of its pixels once, so drawing it twice restores the
// image. DrawLine and FillBox are declared in the public header.
#pragma once

#include "qorlib.h"

void XorLine(int x0, int y0, int x1, int y1);
void DrawBox(int x0, int y0, int x1, int y1);  // in DrawColour
void XorBox(int xa, int ya, int xb, int yb);
void XorFillBox(int xa, int ya, int xb, int yb);
void DrawCircle(int colour, int cx, int cy, int r);
void XorCircle(int cx, int cy, int r);
void FillCircle(int cx, int cy, int r);  // in DrawColour
void XorFillCircle(int cx, int cy, int r);
