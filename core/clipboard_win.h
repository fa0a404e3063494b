// Putting text and pictures on the clipboard, and opening it to read.
//
// The block is made and filled before the clipboard is touched, so a failed
// copy leaves what the user had there; the clipboard is held open only for
// emptying it and handing the block over, and callers show their messages
// after it is closed again.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>

enum ClipboardResult : int {
  ClipboardOk = 0,
  ClipboardBusy = 1,        // another thread or program kept it open
  ClipboardNoMemory = 2,    // the block could not be allocated
  ClipboardSetFailed = 3,   // the platform did not take the block
  ClipboardFillFailed = 4,  // the caller's fill reported a failure
};

// Opens the clipboard, retrying briefly (about 100 ms) while another thread
// or program holds it; closes it when it leaves scope.
class ScopedClipboard {
 public:
  explicit ScopedClipboard(HWND owner = nullptr);
  ~ScopedClipboard();
  ScopedClipboard(const ScopedClipboard&) = delete;
  ScopedClipboard& operator=(const ScopedClipboard&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

// Allocates a movable block of `bytes` (at least 1), lets `fill` write it
// (false: abandon it) and only then replaces the clipboard's content with it
// as `format`. The block is freed on every failure. Returns a ClipboardResult.
int PutClipboardBlock(UINT format, size_t bytes, const std::function<bool(void* block)>& fill,
                      HWND owner = nullptr);
// `length` bytes of ANSI text as CF_TEXT, terminated after them.
int PutClipboardText(const char* text, size_t length, HWND owner = nullptr);
