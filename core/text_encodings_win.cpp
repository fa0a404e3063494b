#include "core/text_encodings_win.h"

#include "qorlib.h"

int AnsiToWide(const char* text, wchar_t* out, int capacity) {
  if (capacity <= 0) return 0;
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, out, capacity);
  if (n == 0) {
    // Too long for the buffer: convert what fits, cut at a whole character.
    n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) {
      out[0] = L'\0';
      return 0;
    }
    const int ansiLength = lstrlenA(text);
    int take = ansiLength;
    while (take > 0) {
      const int units = MultiByteToWideChar(CP_ACP, 0, text, take, nullptr, 0);
      if (units < capacity) {
        MultiByteToWideChar(CP_ACP, 0, text, take, out, capacity);
        out[units] = L'\0';
        return units;
      }
      take = static_cast<int>(CharPrevA(text, text + take) - text);
    }
    out[0] = L'\0';
    return 0;
  }
  return n - 1;
}

int WideToAnsi(const wchar_t* text, char* out, int capacity) {
  if (capacity <= 0) return 0;
  int length = lstrlenW(text);
  while (length >= 0) {
    const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, length, nullptr, 0,
                                          nullptr, nullptr);
    if (bytes < capacity) {
      const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, length, out, capacity,
                                        nullptr, nullptr);
      out[n] = '\0';
      return n;
    }
    --length;
    if (length > 0 && IS_LOW_SURROGATE(text[length]) && IS_HIGH_SURROGATE(text[length - 1])) --length;
  }
  out[0] = '\0';
  return 0;
}

void GetWindowTextAnsi(HWND window, char* buffer, int size) {
  if (size <= 0) return;
  if (size > 256) size = 256;
  wchar_t wide[256];
  GetWindowTextW(window, wide, size);
  WideToAnsi(wide, buffer, size);
}

void SetWindowTextAnsi(HWND window, const char* text) {
  wchar_t wide[256];
  AnsiToWide(text, wide, 256);
  SetWindowTextW(window, wide);
}

std::string QOR_Utf8FromWide(const wchar_t* text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return "";
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, out.data(), bytes, nullptr, nullptr);
  out.resize(static_cast<size_t>(bytes - 1));
  return out;
}

std::wstring QOR_WideFromUtf8(const std::string& text) {
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, nullptr, 0);
  if (units <= 1) return L"";
  std::wstring out(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, out.data(), units);
  out.resize(static_cast<size_t>(units - 1));
  return out;
}
