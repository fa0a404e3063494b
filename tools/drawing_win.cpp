// Drawing and painting from the image window's tools menu: the drawing
// colour, the picked lines, boxes and circles, Paint and the test patterns.
#include "tools/image_tools_win.h"

#include <commdlg.h>

#include <cstdint>

#include "core/commands.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "image/window_rules.h"
#include "qorlib.h"
#include "text/console_commands.h"
#include "tools/colour_models.h"
#include "tools/flood_fill.h"
#include "tools/picking_win.h"
#include "tools/pixels.h"
#include "tools/primitives.h"
#include "tools/test_patterns.h"

namespace {

// The colour dialogue's custom colours (0x00BBGGRR), kept for the process.
COLORREF CustomColours[16];

int FromColorref(COLORREF c) { return static_cast<int>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); }

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// The colour dialogue. Confirmed or cancelled, the colour it holds (the
// starting one when cancelled) becomes the drawing colour and both text
// colours.
void ChangeColour(HWND window) {
  const int slot = FindImageByWindow(window);
  if (slot < 0) return;
  const Rgb start = SplitRgb(DrawColour);
  CHOOSECOLORW dialogue{};
  dialogue.lStructSize = sizeof dialogue;
  dialogue.hwndOwner = window;
  dialogue.rgbResult = RGB(start.r, start.g, start.b);
  dialogue.lpCustColors = CustomColours;
  dialogue.Flags = CC_RGBINIT | CC_FULLOPEN;
  ChooseColorW(&dialogue);
  if (!IsImage(slot) || ImageSlots[slot].window != window) return;
  DrawColour = qor_tttc = qor_tc = FromColorref(dialogue.rgbResult);
}

// The picked pixel's word becomes the drawing colour; the TrueType colour
// becomes its colour (at 8 bits, its colour-table entry).
void PickColour(HWND window) {
  const int slot = FindImageByWindow(window);
  int x, y;
  if (slot < 0 || PickPoint(slot, x, y) != 0 || !ReclaimWindowImage(slot, window)) return;
  GdiFlush();
  QOR_SelectImage(slot);
  const int v = QOR_GetPixel(x, y);
  DrawColour = v;
  if (ImageSlots[slot].bits == 8) {
    uint32_t table[256] = {};
    GetCurrentPalette(table);
    qor_tttc = static_cast<int>(table[v & 0xFF]);
  } else {
    qor_tttc = v;
  }
  RestoreImageSelection();
}

// A figure from a pick: the window's slot is made current and stays so;
// a refused or cancelled pick draws nothing.
void DrawPicked(HWND window, int id) {
  const int slot = SelectImageByWindow(window);
  if (slot < 0) return;
  int a = 0, b = 0, c = 0, d = 0;
  int status;
  switch (id) {
    case CommandLineNormal: status = PickLine(slot, a, b, c, d); break;
    case CommandLineHorizontal: status = PickRow(slot, a, b); break;
    case CommandLineVertical: status = PickColumn(slot, a, b); break;
    case CommandCircleNormal:
    case CommandCircleFill:
    case CommandCircleFillXor: status = PickCircle(slot, a, b, c); break;
    case CommandPaint: status = PickPoint(slot, a, b); break;
    default: status = PickRectangle(slot, a, b, c, d); break;
  }
  if (status != 0 || !ReclaimWindowImage(slot, window)) return;
  GdiFlush();
  const int width = ImageSlots[slot].width, height = ImageSlots[slot].height;
  switch (id) {
    case CommandLineNormal: DrawLine(DrawColour, a, b, c, d); break;
    case CommandLineHorizontal: DrawLine(DrawColour, 0, b, width - 1, b); break;
    case CommandLineVertical: DrawLine(DrawColour, a, 0, a, height - 1); break;
    case CommandBoxNormal: DrawBox(a, b, c, d); break;
    case CommandBoxFill: FillBox(a, b, c, d, DrawColour, DrawColour); break;
    case CommandBoxFillXor: XorFillBox(a, b, c, d); break;
    case CommandCircleNormal: DrawCircle(DrawColour, a, b, c); break;
    case CommandCircleFill: FillCircle(a, b, c); break;
    case CommandCircleFillXor: XorFillCircle(a, b, c); break;
    case CommandPaint: FloodFill(a, b); break;
    default: break;
  }
  Redraw(window);
}

// A test pattern over the whole image; the grey ramps set the grey colour
// table on an 8-bit image first, so that they show true greys.
void DrawPattern(HWND window, TestPattern pattern) {
  const int slot = SelectImageByWindow(window);
  if (slot < 0) return;
  if (pattern == TestPattern::Grey && ImageSlots[slot].bits == 8) {
    uint32_t ramp[256];
    for (uint32_t i = 0; i < 256; ++i) ramp[i] = i * 0x010101u;
    SetCurrentPalette(ramp, 256);
  }
  GdiFlush();
  DrawTestPattern(pattern);
  Redraw(window);
}

}  // namespace

void ResetCustomColours() {
  for (COLORREF& c : CustomColours) c = 0;
}

bool RunDrawingTool(HWND window, int, int id) {
  if (IsPickedFigureCommand(id)) {
    DrawPicked(window, id);
    return true;
  }
  switch (id) {
    case CommandColourChange: ChangeColour(window); return true;
    case CommandColourPick: PickColour(window); return true;
    case CommandPatternRgb: DrawPattern(window, TestPattern::Rgb); return true;
    case CommandPatternHsv: DrawPattern(window, TestPattern::Hsv); return true;
    case CommandPatternYCrCb: DrawPattern(window, TestPattern::YCrCb); return true;
    case CommandPatternYuv: DrawPattern(window, TestPattern::Yuv); return true;
    case CommandPatternYiq: DrawPattern(window, TestPattern::Yiq); return true;
    case CommandPatternGrey: DrawPattern(window, TestPattern::Grey); return true;
    default: return false;
  }
}

void PrintDrawingColours() {
  for (const std::string& text : ColourLines(DrawColour, qor_tttc, qor_tc)) QOR_Printf("%s", text.c_str());
}
