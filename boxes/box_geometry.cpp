/*
 * Converts between the client size of a box and the sizes and positions of the controls in it. A
 * button cell is the button plus ButtonGap, with one more gap before the first cell, and both
 * directions use that pitch, so ButtonSizeForClient undoes ButtonClientSize. Nothing is stored
 * here: callers keep the sizes and pass them in.
 */
#include "boxes/box_geometry.h"

bool IsValidButtonGrid(int columns, int rows) {
  // Checked one by one first, so that the product cannot overflow.
  return columns > 0 && rows > 0 && columns <= MaxButtons && rows <= MaxButtons &&
         columns * rows <= MaxButtons;
}

ButtonSize ButtonClientSize(int columns, int rows, ButtonSize button) {
  return {columns * (button.width + ButtonGap) + ButtonGap,
          rows * (button.height + ButtonGap) + ButtonGap};
}

ButtonSize ButtonSizeForClient(int clientWidth, int clientHeight, int columns, int rows) {
  int w = clientWidth - (ButtonGap * columns + ButtonGap);
  int h = clientHeight - (ButtonGap * rows + ButtonGap);
  // Clamped before the division, so that no size comes out negative: 13 wide with 2 columns leaves
  // 1, and 1 / 2 is 0.
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  return {w / columns, h / rows};
}

int ButtonLeft(int column, ButtonSize button) { return ButtonGap + column * (button.width + ButtonGap); }
int ButtonTop(int row, ButtonSize button) { return ButtonGap + row * (button.height + ButtonGap); }

int ButtonIndexAt(int x, int y, int columns, int rows, ButtonSize button) {
  int c = x / (button.width + ButtonGap);
  int r = y / (button.height + ButtonGap);
  if (c < 0) c = 0;
  if (c > columns - 1) c = columns - 1;
  if (r < 0) r = 0;
  if (r > rows - 1) r = rows - 1;
  return r * columns + c;
}

int ClampInputRows(int rows) {
  if (rows < 1) return 1;
  if (rows > MaxInputRows) return MaxInputRows;
  return rows;
}

int InputClientWidth(InputWidths widths) { return widths.label + widths.field + 12; }
int InputClientHeight(int rows) { return InputRowPitch * rows + 2; }

InputWidths InputWidthsForClient(int clientWidth, int sizingEdge, InputWidths current) {
  // The edge numbers are those of WM_SIZING: WMSZ_LEFT, WMSZ_TOPLEFT and WMSZ_BOTTOMLEFT.
  const bool leftEdge = sizingEdge == 1 || sizingEdge == 4 || sizingEdge == 7;
  InputWidths w = current;
  if (leftEdge) {
    // Must subtract the same 12 that InputClientWidth adds: 162 - 70 - 12 gives back a label of
    // 80.
    w.label = clientWidth - current.field - 12;
    if (w.label < 1) w.label = 1;
  } else {
    w.field = clientWidth - current.label - 12;
    if (w.field < 1) w.field = 1;
  }
  return w;
}

int InputRowAt(int y) { return y / InputRowPitch; }
