// Reading and setting the real clipboard's ANSI text in tests, with the
// platform's own calls (not the helper under test).
#pragma once

#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

// Opens the clipboard, waiting up to a second for another holder.
inline bool OpenClipboardForTest() {
  for (int i = 0; i < 100; ++i) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(10);
  }
  return false;
}

// Replaces the clipboard's content with one block of `format`.
inline bool SetClipboardBlockForTest(UINT format, const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return false;
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  if (!OpenClipboardForTest()) {
    GlobalFree(block);
    return false;
  }
  const bool set = EmptyClipboard() && SetClipboardData(format, block);
  CloseClipboard();
  if (!set) GlobalFree(block);
  return set;
}

inline bool SetClipboardTextForTest(const std::string& text) {
  return SetClipboardBlockForTest(CF_TEXT, text.c_str(), text.size() + 1);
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

// Holds the clipboard open on a thread of its own, as another program would:
// with a window of its own (Wine lets a second opener without a window in
// while the holder has none either; Windows does not). It lets go after
// `ms`, or at release() or destruction.
class ClipboardHolder {
 public:
  explicit ClipboardHolder(DWORD ms = INFINITE) : release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this, ms] {
      HWND window = CreateWindowExW(0, L"STATIC", L"holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
      if (window && OpenClipboard(window)) {
        opened_ = 1;
        WaitForSingleObject(release_, ms);
        CloseClipboard();
      } else {
        opened_ = -1;
      }
      if (window) DestroyWindow(window);
    });
    // The thread answers at once either way; the bound only keeps a broken
    // platform from hanging the test (opened() then reads false).
    for (int waited = 0; opened_.load() == 0 && waited < 5000; ++waited) Sleep(1);
  }
  ~ClipboardHolder() {
    release();
    CloseHandle(release_);
  }
  ClipboardHolder(const ClipboardHolder&) = delete;
  ClipboardHolder& operator=(const ClipboardHolder&) = delete;
  bool opened() const { return opened_.load() == 1; }
  void release() {
    SetEvent(release_);
    if (thread_.joinable()) thread_.join();
  }

 private:
  HANDLE release_;
  std::atomic<int> opened_{0};
  std::thread thread_;
};
