#include "composer/windowless_render.h"

#include <cstddef>
#include <cstdint>

#include "composer/panel_order.h"
#include "composer/pixel_buffer.h"
#include "qorlib.h"

namespace {

PixelBuffer WorkPixels, OutputPixels;

// A zeroed buffer for a 32-bit image, or null when it cannot be had.
uint32_t* MakePixels(PixelBuffer& pixels, int width, int height) {
  if (!QOR_ImageBufferFits(32, width, height)) return nullptr;
  return pixels.Zeroed(static_cast<size_t>(width) * static_cast<size_t>(height));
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
