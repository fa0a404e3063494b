// Text windows: the slot table and what the other subsystems use of it.
#pragma once

#include "core/framework_win.h"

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
  int logState = 0;  // 0 no log, 1 logging, 2 paused
  FILE* logFile = nullptr;
};

extern TextSlot TextSlots[TextSlotCount];
extern std::atomic<int> CurrentTextWindow;

inline bool IsTextWindow(int index) {
  return index >= 0 && index < TextSlotCount && TextSlots[index].used.load() != 0;
}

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
extern wchar_t LastLine[256];
// Puts the clipboard's first line of Unicode text into KeyRing.
void PasteClipboardLine();
void DrawCell(wchar_t c, int x, int y, int cells);
void DrawCursorMark(int phase);

// ---------------------------------------------------------------- the window
HMENU BuildTextWindowMenu(int index);
void ShowAbout(int index);

// What the text windows call in the console, the logs and the layout
// generator.
void RunCommandConsole();
void StartLog(int index);
void StopLog(int index);
void CopyLogToClipboard(int index);
void GenerateLayoutSource();
