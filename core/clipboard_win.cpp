// The clipboard helper: a filled block first, then a short open, empty and
// hand-over; retries while someone else holds the clipboard.
#include "core/clipboard_win.h"

#include <cstring>
#include <limits>

namespace {

// Another program copying or pasting holds the clipboard for a moment.
constexpr int OpenAttempts = 10;
constexpr DWORD OpenRetryMs = 10;

}  // namespace

ScopedClipboard::ScopedClipboard(HWND owner) : open_(false) {
  for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
    if (attempt > 0) Sleep(OpenRetryMs);
    if (OpenClipboard(owner)) {
      open_ = true;
      return;
    }
  }
}

ScopedClipboard::~ScopedClipboard() {
  if (open_) CloseClipboard();
}

int PutClipboardBlock(UINT format, size_t bytes, const std::function<bool(void* block)>& fill,
                      HWND owner) {
  if (bytes == 0) bytes = 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes);
  if (!block) return ClipboardNoMemory;
  void* data = GlobalLock(block);
  if (!data) {
    GlobalFree(block);
    return ClipboardNoMemory;
  }
  const bool filled = fill(data);
  GlobalUnlock(block);
  if (!filled) {
    GlobalFree(block);
    return ClipboardFillFailed;
  }

  int result = ClipboardOk;
  {
    ScopedClipboard clipboard(owner);
    if (!clipboard.open()) result = ClipboardBusy;
    else if (!EmptyClipboard() || !SetClipboardData(format, block)) result = ClipboardSetFailed;
  }
  // Once taken, the block belongs to the clipboard.
  if (result != ClipboardOk) GlobalFree(block);
  return result;
}

int PutClipboardText(const char* text, size_t length, HWND owner) {
  if (length == std::numeric_limits<size_t>::max()) return ClipboardNoMemory;
  return PutClipboardBlock(
      CF_TEXT, length + 1,
      [&](void* block) {
        char* out = static_cast<char*>(block);
        if (length) std::memcpy(out, text, length);
        out[length] = '\0';
        return true;
      },
      owner);
}
