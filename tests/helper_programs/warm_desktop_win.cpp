// Starts the Wine prefix's desktop process before any test runs: the first
// program that makes a window starts it, and a desktop started from inside a
// test would keep that test's output pipe open after the test has ended.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  HWND window = CreateWindowExW(0, L"STATIC", L"warm", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                instance, nullptr);
  if (window) DestroyWindow(window);
  return GetDesktopWindow() ? 0 : 1;
}
