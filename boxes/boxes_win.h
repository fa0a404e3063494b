// The input box and the button box: one process-wide record each, owned by
// the worker thread. Read by Window Info (boxes/layout_source_win.cpp),
// written only by the boxes.
#pragma once

#include <windows.h>

#include <memory>

#include "boxes/box_geometry.h"

constexpr int InputTextSize = 256;   // bytes of a row's value, terminator included
constexpr int ButtonTextSize = 512;  // bytes a button label is read back into

struct InputBoxRecord {
  HWND window = nullptr;  // null while closed
  int items = 0;
  int ISIZE = 80;  // label width
  int ESIZE = 70;  // field width
  HWND labels[MaxInputRows] = {};
  HWND fields[MaxInputRows] = {};
  std::unique_ptr<char[]> texts[MaxInputRows];  // the values the program reads
  HWND focusedField = nullptr;
  int menuRow = 0;
  int sizingEdge = 0;
};
extern InputBoxRecord InputBox;

struct ButtonBoxRecord {
  HWND window = nullptr;  // null while closed
  int NX = 0;
  int NY = 0;
  int count = 0;
  int buttonWidth = 98;
  int buttonHeight = 26;
  HWND buttons[MaxButtons] = {};
  int presses[MaxButtons] = {};
  int menuIndex = 0;
};
extern ButtonBoxRecord ButtonBox;

LRESULT CALLBACK InputBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ButtonBoxProc(HWND, UINT, WPARAM, LPARAM);
HWND InputBoxWindow();   // null while closed
HWND ButtonBoxWindow();  // null while closed
void ReopenInputBox(int items);
void ReopenButtonBox(int columns, int rows);

void RenameInputBoxLabel(int row);
void RenameButton(int index);
// A row's label, empty for a row without one; at most size bytes.
void GetInputLabelAnsi(int row, char* buffer, int size);
// A button's label (at most 511 characters), empty for a missing button.
void GetButtonTextAnsi(int index, char* buffer, int size);

// Window Info: lists the open windows in the current text window and puts
// source text that recreates the layout on the clipboard.
void GenerateLayoutSource();
