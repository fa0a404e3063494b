/*
 * Computes a row of equal cells from the picture sizes, then copies each picture's pixels into its
 * cell. The layout must have succeeded before anything is placed, and the caller provides the
 * joined buffer.
 */
#include "qorlib.h"

#include <algorithm>
#include <cstring>
int QOR_LayOutSideBySide(const std::vector<QOR_PictureSize>& sizes, QOR_SideBySide& layout) {
  layout = QOR_SideBySide{};
  if (sizes.empty()) return 1;
  int cellWidth = 0, cellHeight = 0;
  for (const QOR_PictureSize& s : sizes) {
    if (s.width < 1 || s.height < 1) return 1;
    cellWidth = std::max(cellWidth, s.width);
    cellHeight = std::max(cellHeight, s.height);
  }
  // Multiplied in 64 bits before the range check: 800x600 and 640x900 give cells of 800x900 and a
  // join of 1600x900.
  const int64_t width = int64_t{cellWidth} * static_cast<int64_t>(sizes.size());
  if (width > INT32_MAX || !QOR_ImageBufferFits(32, static_cast<int>(width), cellHeight)) return 1;
  layout = {cellWidth, cellHeight, static_cast<int>(width), cellHeight};
  return 0;
}

void QOR_PlaceInCell(const QOR_SideBySide& layout, int cell, const uint32_t* part, QOR_PictureSize partSize,
                 uint32_t* joined) {
  // Clipping to the cell keeps a larger part from spilling into its neighbour.
  const size_t columns = static_cast<size_t>(std::min(partSize.width, layout.cellWidth));
  const int rows = std::min(partSize.height, layout.cellHeight);
  uint32_t* origin = joined + static_cast<size_t>(cell) * static_cast<size_t>(layout.cellWidth);
  for (int y = 0; y < rows; ++y)
    std::memcpy(origin + static_cast<size_t>(y) * static_cast<size_t>(layout.width),
                part + static_cast<size_t>(y) * static_cast<size_t>(partSize.width), columns * sizeof(uint32_t));
}
