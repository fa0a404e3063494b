// Helpers for the box tests: running code on the worker thread, which owns
// the boxes, and driving the boxes with real mouse and keyboard input.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "boxes/boxes_win.h"
#include "core/tests/framework_fixture.h"
#include "text/tests/text_fixture.h"
#include "qorlib.h"

namespace boxtest {

inline std::wstring Text(HWND window) {
  wchar_t text[600] = {};
  GetWindowTextW(window, text, 600);
  return text;
}

inline RECT ClientOf(HWND child) {  // a child's rectangle in its parent's client coordinates
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

inline RECT ClientRect(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return r;
}

// ---------------------------------------------------------------- real input
// Input goes to whatever window is active on the shared display: suites that
// type or click are Isolated (framework_fixture.h), so that they run alone.

inline bool OwnWindow(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return window && process == GetCurrentProcessId();
}

// Input that would reach another program's window (another test's, when
// tests run side by side) is withheld, and the test fails instead. The
// desktop is nobody's: a drag that ends beside a window releases there.
inline bool MayReach(HWND target, const char* what) {
  if (OwnWindow(target) || target == GetDesktopWindow()) return true;
  ADD_FAILURE() << what << " withheld: the display belongs to another program now";
  return false;
}

inline void SendOne(INPUT input) { SendInput(1, &input, sizeof input); }

inline bool CursorAt(int x, int y) {
  POINT at{};
  return GetCursorPos(&at) && at.x == x && at.y == y;
}

inline void MouseAt(int x, int y) {
  SetCursorPos(x, y);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = (x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = (y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendOne(in);
  // A point off the screen (part of the main window is) takes the pointer to
  // the screen's edge.
  const int cx = std::clamp(x, 0, GetSystemMetrics(SM_CXSCREEN) - 1);
  const int cy = std::clamp(y, 0, GetSystemMetrics(SM_CYSCREEN) - 1);
  if (!WaitFor([&] { return CursorAt(cx, cy); }, 2000)) ADD_FAILURE() << "the pointer never reached " << cx << "," << cy;
}

// Whether the thread of `window` runs its move or size loop for it: a press
// on its caption or frame was taken as the start of a drag.
inline bool InMoveSize(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && (info.flags & GUI_INMOVESIZE) &&
         info.hwndMoveSize == window;
}

inline void MouseButton(DWORD flags) {
  POINT at;
  GetCursorPos(&at);
  if (!MayReach(WindowFromPoint(at), "mouse button")) return;
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  SendOne(in);
  Sleep(20);
}

inline void Click(POINT screen) {
  MouseAt(screen.x, screen.y);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  MouseButton(MOUSEEVENTF_LEFTUP);
}

inline void RightClick(POINT screen) {
  MouseAt(screen.x, screen.y);
  MouseButton(MOUSEEVENTF_RIGHTDOWN);
  MouseButton(MOUSEEVENTF_RIGHTUP);
}

inline void DoubleClick(POINT screen) {
  Click(screen);
  Click(screen);
}

// Drags a window by its caption or frame from `from` to `to`. Each step waits
// for what the next one needs: the pointer where it was sent, the press
// taken as a drag's start (the window's thread in its move or size loop;
// a press the window took as something else, from a pointer position the
// display reported late, is let go and made again), and at the end the
// loop over and the worker's queue handled.
inline void Drag(POINT from, POINT to) {
  HWND target = GetAncestor(WindowFromPoint(from), GA_ROOT);
  for (int attempt = 1;; ++attempt) {
    MouseAt(from.x, from.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    if (WaitFor([&] { return InMoveSize(target); }, 2000)) break;
    MouseButton(MOUSEEVENTF_LEFTUP);
    if (attempt == 3) {
      ADD_FAILURE() << "three presses at " << from.x << "," << from.y << " never began a drag";
      return;
    }
  }
  for (int i = 1; i <= 5; ++i) MouseAt(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5);
  MouseButton(MOUSEEVENTF_LEFTUP);
  if (!WaitFor([&] { return !InMoveSize(target); }, 3000)) ADD_FAILURE() << "the drag never ended";
  SyncWorker();
}

inline void Key(WORD vk, bool up) {
  if (!up && !MayReach(GetForegroundWindow(), "key")) return;
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendOne(in);
  Sleep(10);
}

inline void Press(WORD vk) {
  Key(vk, false);
  Key(vk, true);
}

inline void PressWith(WORD modifier, WORD vk) {
  Key(modifier, false);
  Press(vk);
  Key(modifier, true);
}

inline void Type(const char* keys) {
  for (const char* k = keys; *k; ++k) Press(static_cast<WORD>(*k));
}

// A point of a window in screen coordinates, from its client coordinates.
inline POINT ScreenPoint(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

inline POINT CentreOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Brings the window to the top and makes it active, as clicking its caption
// would; other tests' windows may lie over the same spot of the display.
inline bool Activate(HWND window) {
  OnWorker([&] {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
  });
  return WaitFor([&] { return GetForegroundWindow() == window; }, 3000);
}

// Lets the worker handle everything that is queued for it, real input
// included (it comes back through the X server a little later).
inline void Settle() {
  Sleep(60);
  SyncWorker();
}

}  // namespace boxtest

namespace boxtest {

// True when text line `line` of window `shown` has the pixels of the first
// line of window `expected` over `columns` character cells: the second
// window, of the same size, holds the expected text.
inline bool SameLine(int shown, int line, int expected, int columns) {
  const std::vector<uint32_t> a = BackBufferPixels(shown);
  const std::vector<uint32_t> b = BackBufferPixels(expected);
  const TextSlot& s = TextSlots[shown];
  const TextSlot& t = TextSlots[expected];
  if (s.width != t.width || s.lineHeight != t.lineHeight || s.charWidth * columns > s.width ||
      (line + 1) * s.lineHeight > s.height)
    return false;
  for (int y = 0; y < s.lineHeight; ++y)
    for (int x = 0; x < s.charWidth * columns; ++x)
      if (a[static_cast<size_t>(y + line * s.lineHeight) * s.width + x] !=
          b[static_cast<size_t>(y) * s.width + x])
        return false;
  return true;
}

// Prints `text` into a fresh text window 1 of the default size, for SameLine.
inline void DrawExpected(const char* text) {
  QOR_CloseTextWindow(1);
  QOR_OpenTextWindow(1, 0, 600, 400, 300);
  QOR_Printf("%s", text);
  QOR_SelectTextWindow(0);
}

// Waits until the worker reads a line in a text window, types it, presses Enter
// and waits until the line input has ended.
inline bool AnswerPrompt(const char* line) {
  if (!WaitFor([] { return LineInputOwner.load() != 0; }, 3000)) return false;
  TypeKeys(line);
  PressKey(VK_RETURN);
  return WaitFor([] { return LineInputOwner.load() == 0; }, 3000);
}

}  // namespace boxtest
