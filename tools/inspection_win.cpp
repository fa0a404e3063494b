// Pixel readouts, line profiles and CrCb plots, from the image window's
// tools menu ("Information..."). The graphs are new image windows.
#include "core/commands.h"

#include "image/image_block.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "text/text_win.h"
#include "tools/image_tools_win.h"
#include "tools/inspection_graphs.h"
#include "tools/picking_win.h"
#include "tools/pixel_readout.h"

namespace {

// A new black 32-bit image at (0, 0) and 100 % in the lowest slot that takes
// it, made current; -1 when none does.
int CreateGraph(const char* title, GraphSize size) {
  return CreateInLowestSlot(
      [&](int slot) { return QOR_CreateImage(slot, title, 0, 0, size.width, size.height, 100); });
}

void ShowPixel(HWND window, int slot) {
  int x, y;
  if (PickPoint(slot, x, y) != 0 || !ReclaimWindowImage(slot, window)) return;
  char text[PixelReadoutCapacity];
  FormatPixelReadout(text, sizeof text, x, y, ImageSlots[slot].bits, QOR_GetPixel(x, y));
  EnsureTextWindow();
  QOR_Printf("%s", text);
}

// The profiles and the row's CrCb path. Each depth has its own items: an
// 8-bit image has only Line(Lumi), a 32-bit one only the others.
void ShowLineGraph(HWND window, int slot, GraphKind kind) {
  const bool bytes = kind == GraphKind::LineLumi;
  if (bytes != (ImageSlots[slot].bits == 8)) return;
  int x, y;
  if (PickRow(slot, x, y) != 0 || !ReclaimWindowImage(slot, window)) return;
  const int width = ImageSlots[slot].width;
  std::unique_ptr<uint8_t[]> byteRow;
  std::unique_ptr<uint32_t[]> colourRow;
  void* row = nullptr;
  if (bytes) row = (byteRow = ZeroedBytes(width)).get();
  else row = (colourRow = ZeroedPixels(width)).get();
  if (!row) return;
  ReadImageBlock(row, 0, y, width, 1);
  char title[GraphTitleCapacity];
  FormatLineGraphTitle(kind, y, title, sizeof title);
  const int graph = CreateGraph(title, GraphSizeFor(kind, width));
  if (graph < 0) return;
  if (kind == GraphKind::LineCrCb) PlotRowCrCb(colourRow.get(), width);
  else PlotLineProfile(kind, row, width);
  QOR_UpdateImage(graph);
}

void ShowAreaGraph(HWND window, int slot) {
  if (ImageSlots[slot].bits != 32) return;
  int x0, y0, x1, y1;
  if (PickRectangle(slot, x0, y0, x1, y1) != 0 || !ReclaimWindowImage(slot, window)) return;
  const int64_t width = int64_t{x1} - x0 + 1, height = int64_t{y1} - y0 + 1;
  std::unique_ptr<uint32_t[]> block = ZeroedPixels(width * height);
  if (!block) return;  // beyond what an image could hold, or no memory
  ReadImageBlock(block.get(), x0, y0, static_cast<int>(width), static_cast<int>(height));
  char title[GraphTitleCapacity];
  FormatAreaGraphTitle(x0, y0, x1, y1, title, sizeof title);
  const int graph = CreateGraph(title, GraphSizeFor(GraphKind::AreaCrCb, 0));
  if (graph < 0) return;
  PlotAreaCrCb(block.get(), static_cast<int>(width), static_cast<int>(height));
  QOR_UpdateImage(graph);
}

}  // namespace

bool RunInspectionTool(HWND window, int slot, int id) {
  GraphKind kind;
  switch (id) {
    case CommandInfoPixel:
      if (IsImage(slot)) ShowPixel(window, slot);
      return true;
    case CommandInfoAreaCrCb:
      if (IsImage(slot)) ShowAreaGraph(window, slot);
      return true;
    case CommandInfoLineRgb: kind = GraphKind::LineRgb; break;
    case CommandInfoLineHsv: kind = GraphKind::LineHsv; break;
    case CommandInfoLineYCrCb: kind = GraphKind::LineYCrCb; break;
    case CommandInfoLineLumi: kind = GraphKind::LineLumi; break;
    case CommandInfoLineCrCb: kind = GraphKind::LineCrCb; break;
    default: return false;
  }
  if (IsImage(slot)) ShowLineGraph(window, slot, kind);
  return true;
}
