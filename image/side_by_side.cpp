#include "image/side_by_side.h"

#include <algorithm>
#include <cstring>

#include "image/slot_table.h"

bool LayOutSideBySide(const std::vector<PictureSize>& sizes, SideBySideLayout& layout) {
  layout = SideBySideLayout{};
  if (sizes.empty()) return false;
  int cellWidth = 0, cellHeight = 0;
  for (const PictureSize& s : sizes) {
    if (s.width < 1 || s.height < 1) return false;
    cellWidth = std::max(cellWidth, s.width);
    cellHeight = std::max(cellHeight, s.height);
  }
  const int64_t width = int64_t{cellWidth} * static_cast<int64_t>(sizes.size());
  if (width > INT32_MAX || !ImageBufferFits(32, static_cast<int>(width), cellHeight)) return false;
  layout = {cellWidth, cellHeight, static_cast<int>(width), cellHeight};
  return true;
}

void PlaceInCell(const SideBySideLayout& layout, int cell, const uint32_t* part, PictureSize partSize,
                 uint32_t* joined) {
  const size_t columns = static_cast<size_t>(std::min(partSize.width, layout.cellWidth));
  const int rows = std::min(partSize.height, layout.cellHeight);
  uint32_t* origin = joined + static_cast<size_t>(cell) * static_cast<size_t>(layout.cellWidth);
  for (int y = 0; y < rows; ++y)
    std::memcpy(origin + static_cast<size_t>(y) * static_cast<size_t>(layout.width),
                part + static_cast<size_t>(y) * static_cast<size_t>(partSize.width), columns * sizeof(uint32_t));
}
