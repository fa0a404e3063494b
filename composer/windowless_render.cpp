#include "composer/windowless_render.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "composer/panel_order.h"
#include "qorlib.h"

namespace {

std::vector<uint32_t> WorkPixels, OutputPixels;

// A zeroed buffer for a 32-bit image, or false when it cannot be had.
bool MakePixels(std::vector<uint32_t>& pixels, int width, int height) {
  if (!QOR_ImageBufferFits(32, width, height)) return false;
  try {
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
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
  const int64_t workWidth = int64_t{3} * s.pic_num * s.width;
  if (workWidth > INT32_MAX || !MakePixels(WorkPixels, static_cast<int>(workWidth), s.height) ||
      !MakePixels(OutputPixels, s.width, s.height)) {
    ReleaseWindowlessRender();
    return WindowlessNoMemory;
  }
  QOR_AttachImageBuffer(WorkSlot, 32, static_cast<int>(workWidth), s.height, WorkPixels.data());
  ResampleForPanel(s);
  QOR_AttachImageBuffer(OutputSlot, 32, s.width, s.height, OutputPixels.data());
  RenderForPanel(s);
  QOR_SelectImage(OutputSlot);
  return WindowlessDone;
}

void ReleaseWindowlessRender() {
  QOR_DetachImageBuffer(WorkSlot);
  QOR_DetachImageBuffer(OutputSlot);
  // The buffers' memory goes back too: a folder of sources is rendered one
  // after the other, and the next may be smaller.
  std::vector<uint32_t>().swap(WorkPixels);
  std::vector<uint32_t>().swap(OutputPixels);
}
