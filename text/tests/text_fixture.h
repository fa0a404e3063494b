// Text window tests: the real framework, with a way to run code on its
// worker thread (which owns the text windows) and to type on the keyboard.
#pragma once

#include "framework_fixture.h"

#include <functional>
#include <string>
#include <vector>

#include "qorlib.h"
#include "core/subsystems_win.h"
#include "text/text_win.h"

class TextTest : public FrameworkTest {
 protected:
  void SetUp() override {
    Program.setup = [this] {
      port = MakeWorkerPort();
      if (setup) setup();
    };
    Program.main = nullptr;
  }

  // Runs `work` on the worker thread, between its messages.
  void OnWorker(const std::function<void()>& work) {
    SendMessageW(port, WM_APP, 0, reinterpret_cast<LPARAM>(&work));
  }

  std::function<void()> setup;  // more of the user setup, on the worker
  HWND port = nullptr;

 private:
  static LRESULT CALLBACK PortProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP) {
      (*reinterpret_cast<const std::function<void()>*>(lp))();
      return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
  }
  static HWND MakeWorkerPort() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PortProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"qor_test_port";
    RegisterClassW(&wc);
    return CreateWindowExW(0, L"qor_test_port", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           wc.hInstance, nullptr);
  }
};

// The back buffer of a text slot as 0x00RRGGBB pixels, top-down rows.
inline std::vector<uint32_t> BackBufferPixels(int index) {
  const TextSlot& s = TextSlots[index];
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = s.width;
  bi.bmiHeader.biHeight = -s.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  BitBlt(dc, 0, 0, s.width, s.height, s.bufferDC, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* p = static_cast<const uint32_t*>(bits);
  std::vector<uint32_t> pixels(p, p + static_cast<size_t>(s.width) * s.height);
  for (uint32_t& v : pixels) v &= 0xFFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
  return pixels;
}

// Real keyboard input, as the platform delivers it to the focused window.
inline void PressKey(WORD vk, bool ctrl = false) {
  std::vector<INPUT> in;
  auto key = [&](WORD k, DWORD flags) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = k;
    i.ki.dwFlags = flags;
    in.push_back(i);
  };
  if (ctrl) key(VK_CONTROL, 0);
  key(vk, 0);
  key(vk, KEYEVENTF_KEYUP);
  if (ctrl) key(VK_CONTROL, KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
  Sleep(15);
}

// Lower-case letters, digits and spaces, key by key.
inline void TypeKeys(const char* text) {
  for (const char* p = text; *p; ++p)
    PressKey(*p >= 'a' && *p <= 'z' ? static_cast<WORD>(*p - 'a' + 'A') : static_cast<WORD>(*p));
}
