// Copies a rectangle of the current image into a plain array.
#pragma once

// For a 32-bit image the destination receives 32-bit words, for an 8-bit
// image bytes; its rows are packed, blockWidth elements each. Positions
// outside the image read 0. Does nothing without a current image or with a
// block width or height below 1.
void ReadImageBlock(void* destination, int x0, int y0, int blockWidth, int blockHeight);
