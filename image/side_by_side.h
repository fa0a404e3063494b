// Several pictures as one: side by side, left to right, each placed top-left
// in a cell of the largest width and the largest height among them, the rest
// of a cell black. Platform-free: the layout, and the join of 32-bit pixels.
#pragma once

#include <cstdint>
#include <vector>

struct PictureSize {
  int width = 0;
  int height = 0;
};

struct SideBySideLayout {
  int cellWidth = 0;
  int cellHeight = 0;
  int width = 0;  // cellWidth x the number of pictures
  int height = 0;
};

// The joined picture's layout; false when there is no picture, a size is
// not positive, or the join would be larger than the framework's largest
// 32-bit image.
bool LayOutSideBySide(const std::vector<PictureSize>& sizes, SideBySideLayout& layout);

// One part's 0x00RRGGBB pixels (top-down rows of part.width) copied into
// cell `cell` of the joined pixels (rows of layout.width, zeroed beforehand).
void PlaceInCell(const SideBySideLayout& layout, int cell, const uint32_t* part, PictureSize partSize,
                 uint32_t* joined);
