// Text window tests: the real framework around a user setup of the test's,
// and a way to type on the keyboard.
#pragma once

#include "core/tests/framework_fixture.h"

#include <functional>
#include <string>
#include <vector>

#include "qorlib.h"
#include "text/text_win.h"

class TextTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Program.setup = [this] {
      if (setup) setup();
    };
  }

  std::function<void()> setup;  // more of the user setup, on the worker
};

// The back buffer of a text slot as 0x00RRGGBB pixels, top-down rows.
inline std::vector<uint32_t> BackBufferPixels(int index) {
  const TextSlot& s = TextSlots[index];
  return ReadDcPixels(s.bufferDC, 0, 0, s.width, s.height);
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
