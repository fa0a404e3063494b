// Text windows: the slot table and what the other subsystems use of it.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "text/key_ring.h"

constexpr int TextSlotCount = 256;

struct TextSlot {
  std::atomic<int> used{0};  // read by the main thread too
  int width = 0;             // client area and back buffer, pixels
  int height = 0;
  int cursorX = 0;  // where the next text is drawn
  int cursorY = 0;  // top of the current line
  int charWidth = 0;
  int lineHeight = 0;
  int textColour = 0xFFFFFF;  // 0xRRGGBB
  int backColour = 0x000000;
  int savedText[8] = {};  // ColorStack, entry 0 most recent
  int savedBack[8] = {};
  HWND window = nullptr;
  HDC bufferDC = nullptr;
  HDC windowDC = nullptr;
  HBITMAP backBuffer = nullptr;
  HBITMAP previousBitmap = nullptr;
  // Written under the log lock (text/text_log_win.cpp), read by either thread.
  std::atomic<int> logState{0};  // 0 no log, 1 logging, 2 paused
  FILE* logFile = nullptr;       // open while logState is 1 or 2; only under the log lock
};

extern TextSlot TextSlots[TextSlotCount];
extern std::atomic<int> CurrentTextWindow;

inline bool IsTextWindow(int index) {
  return index >= 0 && index < TextSlotCount && TextSlots[index].used.load() != 0;
}

// Every slot free, text window 0 current, the line input's ring empty.
void ResetTextSlots();
HWND UsedTextWindow(int index);  // null for a free slot
LRESULT CALLBACK TextWindowProc(HWND, UINT, WPARAM, LPARAM);

// Brings the current text window forward, or opens text window 0 centred.
void EnsureTextWindow();
// Lowest used slot showing `window`, or -1.
int FindTextSlot(HWND window);
// Scrolls slot `index` up one line when its cursor line does not fit; 1 when
// it scrolled.
int ScrollIfNeeded(int index);
// Makes the slot's cleared back buffer for its window at the slot's size,
// cursor at the top left; and releases it, in reverse order.
void CreateBackBuffer(TextSlot& slot);
void ReleaseBackBuffer(TextSlot& slot);
// Converts 0xRRGGBB to the platform's colour order.
inline COLORREF ToColorRef(int rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// ---------------------------------------------------------------- line input
extern TypedKeyRing KeyRing;
enum : int { KeyActionNone = 0, KeyActionRecall = 1, KeyActionPaste = 2 };
extern std::atomic<int> KeyAction;
// The line Up types again: read and written only by the line input that
// holds LineInputOwner (one at a time), so it stays plain.
extern wchar_t LastLine[256];
// QOR_Input, telling whether it read at all: false, with the buffer as it
// was, when no text window is current, another line input holds the keyboard or Exit
// was asked. An input that began returns true, with an empty line when it
// was cancelled.
bool ReadTypedLine(char* buffer);
// Puts the clipboard's first line of Unicode text into KeyRing.
void PasteClipboardLine();
void DrawCell(wchar_t c, int x, int y, int cells);
void DrawCursorMark(int phase);

// ---------------------------------------------------------------- the window
HMENU BuildTextWindowMenu(int index);
void ShowAbout(int index);

// ---------------------------------------------------------------- output to one window
// Into text window `index`, whichever window is current; nothing for a free
// slot. The ANSI text is printed and logged as it is; a wide text is drawn as
// it is and logged in its ANSI form.
void PrintInto(int index, const char* text);
void PrintWideInto(int index, const wchar_t* text);
void PushColourIn(int index, int textColour, int backColour);
void PopColourIn(int index);

// ---------------------------------------------------------------- the console and the logs
// 0 for a known command, 1 for "Invalid command".
int RunCommandConsole();
// Results as the text window's log commands report them (0 success).
int StartLog(int index);
int StopLog(int index);
int CopyLogToClipboard(int index);
// What output appends to a logging window: the text as it is, or a typed
// line and a line feed.
void LogText(int index, const char* text);
void LogTypedLine(int index, const char* line);
// Closes the window's log, if any, and sets its state to 0.
void CloseLog(int index);
void CloseAllLogs();

// ---------------------------------------------------------------- served from above
// Two text-window commands read the records of layers above text: Window
// Info lists every window (images and boxes too), and the console's Colour
// prints the image tools' drawing colours. The wiring fills these in when it
// resets the process state; a command whose entry is null does nothing.
struct TextWindowServices {
  void (*windowInfo)() = nullptr;
  void (*printDrawingColours)() = nullptr;
};
extern TextWindowServices TextServices;
