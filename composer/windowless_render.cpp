#include "composer/windowless_render.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "composer/panel_order.h"
#include "composer/pixel_buffer.h"
#include "composer/render.h"
#include "composer/slant_render.h"
#include "qorlib.h"

namespace {

PixelBuffer WorkPixels, OutputPixels;

// A zeroed buffer for a 32-bit image, or null when it cannot be had.
uint32_t* MakePixels(PixelBuffer& pixels, int width, int height) {
  if (!QOR_ImageBufferFits(32, width, height)) return nullptr;
  return pixels.Zeroed(static_cast<size_t>(width) * static_cast<size_t>(height));
}

std::vector<int32_t> ColumnMap, RowMap;

// The any-slant renderer reads the working image through the source: the
// columns and rows the resampling would copy, without the copy, so that a
// print's memory is its source and its output.
int RenderSlantWithoutWindows(const ComposerState& s) {
  const int64_t workWidth = int64_t{3} * s.pic_num * s.width;
  uint32_t* output = workWidth > INT32_MAX ? nullptr : MakePixels(OutputPixels, s.width, s.height);
  if (!output) {
    OutputPixels.Release();
    return WindowlessNoOutputMemory;
  }
  const QOR_Row32 first = QOR_GetImageRow32(SourceSlot, 0);
  const int sourceHeight = QOR_GetImageHeight(SourceSlot);
  const double sx = s.sourceViewWidth / (3.0 * s.width), sy = static_cast<double>(s.sourceHeight) / s.height;
  ColumnMap.resize(static_cast<size_t>(workWidth));
  for (int k = 0; k < workWidth; ++k) {
    const int c = TruncToInt(k * sx);
    ColumnMap[k] = c >= 0 && c < first.width ? c : -1;
  }
  RowMap.resize(static_cast<size_t>(s.height));
  for (int j = 0; j < s.height; ++j) {
    const int r = TruncToInt(j * sy);
    RowMap[j] = r >= 0 && r < sourceHeight ? r : -1;
  }
  if (s.bgr == 1) SwapRedBlue(SourceSlot, sourceHeight);  // the working image's order
  WorkingRows work;
  work.pixels = first.pixels;
  work.stride = first.width;
  work.width = static_cast<int>(workWidth);
  work.height = s.height;
  work.viewWidth = static_cast<int>(workWidth / s.pic_num);
  work.columnMap = ColumnMap.data();
  work.rowMap = RowMap.data();
  QOR_AttachImageBuffer(OutputSlot, 32, s.width, s.height, output);
  SlantGrid grid = SlantGridOf(s);
  ShareSlantRows(grid, work, OutputRows{output, s.width, s.width, s.height}, 0, s.height);
  if (s.bgr == 1) {
    SwapRedBlue(SourceSlot, sourceHeight);
    SwapRedBlue(OutputSlot, s.height);
  }
  QOR_SelectImage(OutputSlot);
  return WindowlessDone;
}

}  // namespace

int RenderWithoutWindows(const ComposerState& start) {
  if (!QOR_ImageInUse(SourceSlot)) return WindowlessNoSource;
  ComposerState s = start;
  const int sourceWidth = QOR_GetImageWidth(SourceSlot);
  if (sourceWidth < s.pic_num) return WindowlessTooSmall;
  // As the user main function begins: the views' size, then the working
  // image, the resampling, the output image and one render.
  s.sourceViewWidth = sourceWidth / s.pic_num;
  s.sourceHeight = QOR_GetImageHeight(SourceSlot);
  if (s.anySlant == 1 && IsImage32(SourceSlot)) return RenderSlantWithoutWindows(s);
  const int64_t workWidth = int64_t{3} * s.pic_num * s.width;
  uint32_t* work = workWidth > INT32_MAX ? nullptr : MakePixels(WorkPixels, static_cast<int>(workWidth), s.height);
  uint32_t* output = work ? MakePixels(OutputPixels, s.width, s.height) : nullptr;
  if (!output) {
    // A source too large for the memory held is no reason to keep it.
    WorkPixels.Release();
    OutputPixels.Release();
    ReleaseWindowlessRender();
    return WindowlessNoMemory;
  }
  QOR_AttachImageBuffer(WorkSlot, 32, static_cast<int>(workWidth), s.height, work);
  ResampleForPanel(s);
  QOR_AttachImageBuffer(OutputSlot, 32, s.width, s.height, output);
  RenderForPanel(s);
  QOR_SelectImage(OutputSlot);
  return WindowlessDone;
}

void ReleaseWindowlessRender() {
  QOR_DetachImageBuffer(WorkSlot);
  QOR_DetachImageBuffer(OutputSlot);
  // The buffers keep their memory for the next source of a batch, which is
  // most often of the same size.
}
