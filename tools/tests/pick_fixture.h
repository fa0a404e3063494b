// Pickers run on the worker thread, started from its idle loop as an image
// window command starts them, and fed with mouse messages posted to the
// target window.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/tests/framework_fixture.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "tools/picking_win.h"

namespace pick_fixture {

constexpr UINT MessageLaunch = WM_APP + 90;

// A message-only window of the worker: a posted MessageLaunch runs the
// function its lParam points at (owned by the poster, which outlives it).
inline LRESULT CALLBACK LauncherProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == MessageLaunch) {
    (*reinterpret_cast<std::function<void()>*>(lp))();
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

inline HWND& Launcher() {
  static HWND window;
  return window;
}

inline void CreateLauncher() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = LauncherProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"qor_test_launcher";
  RegisterClassW(&wc);  // fails harmlessly when registered before
  Launcher() = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

inline HWND WindowOf(int slot) { return IsImage(slot) ? static_cast<HWND>(ImageSlots[slot].window) : nullptr; }

// A copy of a slot's pixel buffer (call on the worker).
inline std::vector<uint8_t> Bytes(int slot) {
  if (!IsImage(slot)) return {};
  const auto* p = reinterpret_cast<const uint8_t*>(ImageBits[slot]);
  const ImageSlot& s = ImageSlots[slot];
  return std::vector<uint8_t>(p, p + QOR_ImageBufferBytes(s.bits, s.width, s.height));
}

// A different value in every pixel, so that any stray inversion shows.
inline void FillPattern(int slot) {
  const ImageSlot& s = ImageSlots[slot];
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) ImageBits[slot][y * s.width + x] = static_cast<uint32_t>(x * 0x010203 + y * 0x300000);
}

class PickTest : public FrameworkTest {
 protected:
  void SetUp() override {
    Program.setup = [] { CreateLauncher(); };
    Program.main = nullptr;
    StartFramework();
  }

  // Starts `pick` on the worker without waiting for it.
  void StartPick(std::function<int()> pick) {
    status = -1;
    launched = [this, pick] { status = pick(); };
    PostMessageW(Launcher(), MessageLaunch, 0, reinterpret_cast<LPARAM>(&launched));
    ASSERT_TRUE(WaitFor([] { return PickMode.load() == 1; }, 5000)) << "the pick never started";
  }
  // Waits for the pick's status (-1 when it has not ended).
  int PickStatus(int timeoutMs = 10000) {
    WaitFor([&] { return status.load() != -1; }, timeoutMs);
    return status.load();
  }

  // Posts a mouse message to `window` and has the worker dispatch it at once;
  // then, unless the picker is meant to leave it pending, waits until the
  // picker has taken the flag it set.
  void Feed(HWND window, UINT message, int x, int y, WPARAM keys = 0, bool taken = true) {
    OnWorker([&] {
      PostMessageW(window, message, keys, MAKELPARAM(x, y));
      PumpMessages();
    });
    if (!taken) return;
    const int* flag = message == WM_LBUTTONDOWN ? &ClickPending : message == WM_MOUSEMOVE ? &MovePending : &CancelPending;
    EXPECT_TRUE(WaitFor([&] { return FromWorker<bool>([&] { return *flag == 0 || PickMode.load() == 0; }); }, 5000))
        << "the picker never took message " << message;
  }
  void Click(HWND window, int x, int y) { Feed(window, WM_LBUTTONDOWN, x, y, MK_LBUTTON); }
  void Move(HWND window, int x, int y, bool taken = true) { Feed(window, WM_MOUSEMOVE, x, y, 0, taken); }
  void RightClick(HWND window) { Feed(window, WM_RBUTTONDOWN, 1, 1, MK_RBUTTON); }

  std::atomic<int> status{-1};
  std::function<void()> launched;
};

}  // namespace pick_fixture
