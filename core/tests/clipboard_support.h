// Reading and setting the real clipboard's ANSI text in tests, with the
// platform's own calls (not the helper under test).
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

// Opens the clipboard, waiting up to a second for another holder.
inline bool OpenClipboardForTest() {
  for (int i = 0; i < 100; ++i) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(10);
  }
  return false;
}

inline bool SetClipboardTextForTest(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!block) return false;
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboardForTest()) {
    GlobalFree(block);
    return false;
  }
  const bool set = EmptyClipboard() && SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  if (!set) GlobalFree(block);
  return set;
}

// The clipboard's CF_TEXT up to its terminator (or the block's end), or
// "<no text>".
inline std::string ClipboardTextForTest() {
  if (!OpenClipboardForTest()) return "<clipboard busy>";
  std::string text = "<no text>";
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      text.assign(p, strnlen(p, GlobalSize(data)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}
