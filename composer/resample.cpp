#include "composer/resample.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "composer/render.h"
#include "qorlib.h"

void ResampleViews(const ComposerState& s) {
  // Without a working image every write would land in the source itself.
  if (!QOR_ImageInUse(WorkSlot) || s.width < 1 || s.height < 1) return;
  const double sx = s.sourceViewWidth / (3.0 * s.width);
  const double sy = static_cast<double>(s.sourceHeight) / s.height;
  // Columns and rows beyond the working image would only be dropped; a
  // working image that could not be made as large as asked stays as it is.
  const long long wanted = 3LL * std::max(0, s.pic_num) * s.width;
  const int columns = static_cast<int>(std::min<long long>(wanted, QOR_GetImageWidth(WorkSlot)));
  const int rows = std::min(s.height, QOR_GetImageHeight(WorkSlot));
  // Every row reads the same source columns.
  std::vector<int> sourceColumn(static_cast<size_t>(std::max(0, columns)));
  for (int k = 0; k < columns; ++k) sourceColumn[k] = TruncToInt(k * sx);
  auto copyRows = [&](auto both32) {
    for (int j = 0; j < rows; ++j) {
      const int row = TruncToInt(j * sy);
      for (int k = 0; k < columns; ++k) {
        if constexpr (both32) {
          AssumeImage32(SourceSlot);
          AssumeImage32(WorkSlot);
        }
        QOR_SelectImage(SourceSlot);
        const int value = QOR_GetPixel(sourceColumn[k], row);
        QOR_SelectImage(WorkSlot);
        QOR_SetPixel(k, j, value);
      }
    }
  };
  // Without a source the reads go to the working image, which the last
  // selection left current.
  if (IsImage32(SourceSlot) && IsImage32(WorkSlot)) copyRows(std::true_type{});
  else copyRows(std::false_type{});
}
