#include "composer/panel_order.h"

#include <algorithm>
#include <cstdint>

#include "composer/render.h"
#include "composer/resample.h"
#include "composer/slant_render.h"
#include "qorlib.h"

void SwapRedBlue(int slot, int rows) {
  if (!IsImage32(slot)) return;
  const QOR_PixelView& v = QOR_SlotViews[slot].pixels;
  const unsigned long count = std::min<unsigned long>(v.height, static_cast<unsigned long>(std::max(0, rows))) * v.width;
  for (unsigned long i = 0; i < count; ++i) {
    const uint32_t p = v.bits32[i];
    v.bits32[i] = (p & 0x00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
  }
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
