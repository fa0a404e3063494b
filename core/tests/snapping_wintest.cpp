// The main window rebuilds the edge list on its own thread from the windows
// the worker publishes, while the worker opens and closes them. No test can
// show a data race reliably; this one shows that moving the main window
// during that churn neither crashes nor leaves the list wrong.
#include <windows.h>

#include <atomic>

#include "boxes/boxes_win.h"
#include "core/tests/framework_fixture.h"
#include "image/image_slots_win.h"
#include "qorlib.h"
#include "text/text_win.h"

namespace {

RECT OuterRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// The main window's answer to a Ctrl-drag that proposes `proposed`, asked on
// its own thread with Ctrl held there.
RECT MainWindowSnap(const RECT& proposed) {
  RECT r = proposed;
  BYTE keys[256];
  GetKeyboardState(keys);
  const BYTE before = keys[VK_CONTROL];
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(MainWindow, WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&r));
  keys[VK_CONTROL] = before;
  SetKeyboardState(keys);
  return r;
}

RECT Placed(const RECT& size, int left, int top) {
  return {left, top, left + size.right - size.left, top + size.bottom - size.top};
}

class MainWindowSnapping : public FrameworkTest {};

TEST_F(MainWindowSnapping, MovingTheMainWindowWhileTheWorkerOpensAndClosesWindowsSnapsToTheOpenOnes) {
  StartFramework();
  ASSERT_TRUE(OnWorker([] { ASSERT_EQ(QOR_CreateImage(0, "stays", 300, 200, 200, 150, 100), 0); }));
  const RECT kept = OuterRect(UsedImageWindow(0));

  std::atomic<bool> stop{false};
  std::atomic<int> cycles{0};
  RECT churned{};
  StartRun([&] {
    while (!stop.load()) {
      QOR_CreateImage(5, "churn", 1000, 200, 60, 40, 100);
      QOR_OpenTextWindow(3, 1000, 400, 120, 80);
      QOR_OpenInputBox(1000, 600, 2);
      QOR_OpenButtonBox(1300, 600, 2, 2);
      if (cycles.load() == 0) churned = OuterRect(UsedImageWindow(5));
      PumpDialogMessages();
      QOR_DestroyImage(5);
      QOR_CloseTextWindow(3);
      QOR_CloseInputBox();
      QOR_CloseButtonBox();
      PumpDialogMessages();
      ++cycles;
    }
  });
  // Each move rebuilds the list on the main thread.
  const RECT main = OuterRect(MainWindow);
  for (int i = 0; i < 400 || cycles.load() < 20; ++i) {
    ASSERT_LT(i, 20000) << "the worker stopped opening windows";
    SetWindowPos(MainWindow, nullptr, 600 + i % 50, 700, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  stop = true;
  ASSERT_TRUE(WaitForRunEnd());
  ASSERT_TRUE(SyncWorker());
  EXPECT_EQ(UsedImageWindow(5), nullptr);
  EXPECT_EQ(UsedTextWindow(3), nullptr);
  EXPECT_EQ(InputBoxWindow(), nullptr);
  EXPECT_EQ(ButtonBoxWindow(), nullptr);

  SetWindowPos(MainWindow, nullptr, 700, 700, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT snapped{}, unchanged{};
  const RECT besideKept = Placed(main, kept.right - 5, kept.top + 3);
  const RECT besideChurned = Placed(main, churned.right - 3, churned.top + 2);
  OnMainThread([&] {
    snapped = MainWindowSnap(besideKept);
    unchanged = MainWindowSnap(besideChurned);
  });
  EXPECT_EQ(snapped.left, kept.right) << "side by side with the open image window";
  EXPECT_EQ(snapped.top, kept.top) << "tops aligned";
  EXPECT_EQ(snapped.right - snapped.left, main.right - main.left);
  EXPECT_EQ(unchanged.left, besideChurned.left) << "a closed window does not attract";
  EXPECT_EQ(unchanged.top, besideChurned.top);
}

}  // namespace
