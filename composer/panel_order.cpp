#include "composer/panel_order.h"

#include <algorithm>
#include <cstdint>

#include "composer/render.h"
#include "composer/resample.h"
#include "composer/slant_render.h"
#include "qorlib.h"

void SwapRedBlue(int slot, int rows) {
  const ImageRows image = RowsOf(slot);
  if (!image.bits) return;
  auto swapRows = [&](int first, int end, int) {
    uint32_t* const from = image.Row(first);
    const size_t count = static_cast<size_t>(end - first) * static_cast<size_t>(image.width);
    for (size_t i = 0; i < count; ++i) {
      const uint32_t p = from[i];
      from[i] = (p & 0x00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
  };
  ShareRows(std::min(image.height, std::max(0, rows)), 1, swapRows);
}

void ResampleForPanel(const ComposerState& s) {
  ResampleViews(s);
  if (s.bgr == 1) SwapRedBlue(WorkSlot, QOR_GetImageHeight(WorkSlot));
}

void RenderForPanel(const ComposerState& s) {
  if (s.anySlant == 1) {
    RenderSlant(s);
    if (s.bgr == 1) SwapRedBlue(OutputSlot, QOR_GetImageHeight(OutputSlot));  // it writes every row
    return;
  }
  if (s.betaRenderer == 1) RenderBeta(s);
  else RenderStable(s, QOR_GetImageWidth(WorkSlot));
  // Only the rows of whole bands are written; the rows below stay as they
  // were, so exchanging them too would flip them at every render.
  if (s.bgr == 1) SwapRedBlue(OutputSlot, 3 * (s.height / 3));
}
