// Layout arithmetic of the button box and the input box. Pure integers, so
// the window code and its tests share exactly the same rules.
#pragma once

// ---------------------------------------------------------------- button box
constexpr int MaxButtons = 256;
constexpr int ButtonGap = 4;  // the margin around the grid and the gap between buttons

struct ButtonSize {
  int width;
  int height;
};

// True for a grid that may be opened: both counts positive, at most 256 buttons.
bool IsValidButtonGrid(int columns, int rows);
// Client size of a grid of buttons of the given size.
ButtonSize ButtonClientSize(int columns, int rows, ButtonSize button);
// Button size that fills a client area of the given size; a button may come
// out 0 pixels wide or high when the columns outnumber the spare pixels.
ButtonSize ButtonSizeForClient(int clientWidth, int clientHeight, int columns, int rows);
// Client coordinates of the top-left corner of a button.
int ButtonLeft(int column, ButtonSize button);
int ButtonTop(int row, ButtonSize button);
// Button index at a client point; margins pick the nearest column or row.
int ButtonIndexAt(int x, int y, int columns, int rows, ButtonSize button);

// ---------------------------------------------------------------- input box
constexpr int MaxInputRows = 30;
constexpr int InputRowPitch = 28;
constexpr int InputControlHeight = 24;

struct InputWidths {
  int label;
  int field;
};

int ClampInputRows(int rows);
int InputClientWidth(InputWidths widths);
int InputClientHeight(int rows);
// The widths after the client area became clientWidth wide: a drag of a left
// edge resizes the labels, any other resize the fields; neither below 1.
InputWidths InputWidthsForClient(int clientWidth, int sizingEdge, InputWidths current);
// Row at a client y, not clamped: a point below the last row gives a row
// number past the end.
int InputRowAt(int y);
