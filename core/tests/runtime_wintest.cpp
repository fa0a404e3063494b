// The runtime spine with its real threads and windows: start-up, the main
// window, Start/Stop/Exit and the request mailbox.
#include <cstdlib>
#include <cwchar>
#include <thread>
#include <vector>

#include "boxes/tests/box_test_support.h"
#include "core/tests/framework_fixture.h"
#include "qorlib.h"

namespace {

// Adds nothing to FrameworkTest; it gives these tests their suite name and is the base of
// InstanceSerial.
class Runtime : public FrameworkTest {};

TEST_F(Runtime, MainWindowSettlesAboveTheScreenBottomWithItsLabelAndMenu) {
  StartFramework();
  RECT r;
  GetWindowRect(MainWindow, &r);
  // SM_CYFULLSCREEN is the client height of a maximized window on the primary monitor, so adding
  // the caption height gives the bottom of the work area, just above a taskbar docked there.
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXFULLSCREEN) - (r.right - r.left)) / 2);
  RECT client;
  GetClientRect(MainWindow, &client);
  // The client area is measured because the outer size also includes a frame, caption and menu
  // whose thickness varies with system settings.
  EXPECT_EQ(client.right, 240);
  EXPECT_EQ(client.bottom, 32);
  wchar_t title[32];
  GetWindowTextW(MainWindow, title, 32);
  EXPECT_STREQ(title, L"QORLIB");
  wchar_t expected[32];
  swprintf(expected, 32, L"%d-bit color", ColorDepth);
  EXPECT_EQ(StatusLabelText(), expected);
  HMENU menu = GetMenu(MainWindow);
  ASSERT_TRUE(menu);
  ASSERT_EQ(GetMenuItemCount(menu), 3);
  // Listed in the order shown on the menu bar, which is not the order of the ids: Exit has 1002
  // but comes last.
  const struct { int id; const wchar_t* text; } items[] = {
      {1001, L"Start(&S)"}, {1003, L"Stop(&C)"}, {1002, L"Exit(&X)"}};
  for (int i = 0; i < 3; ++i) {
    wchar_t text[32];
    GetMenuStringW(menu, static_cast<UINT>(i), text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, items[i].text);
    EXPECT_EQ(GetMenuItemID(menu, i), static_cast<UINT>(items[i].id));
  }
}

TEST_F(Runtime, MainWindowCannotBeResizedByItsFrame) {
  StartFramework();
  RECT before;
  GetWindowRect(MainWindow, &before);
  // All four sides are moved although the message names only the bottom right corner, so the
  // handler has to restore the whole rectangle, not just the dragged edges.
  RECT proposed{before.left - 50, before.top - 40, before.right + 30, before.bottom + 20};
  SendMessageW(MainWindow, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
  EXPECT_TRUE(EqualRect(&proposed, &before));
}

TEST_F(Runtime, StartDuringARunGivesOneRun) {
  std::atomic<bool> release{false};
  Program.main = [&] {
    while (!release) Sleep(1);
  };
  StartFramework();
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  Command(CommandStart);                                     // from the menu bar
  PostMessageW(MainWindow, WM_KEYDOWN, 'S', 0);              // and the S key
  SyncMainThread();  // both have been handled
  EXPECT_EQ(CurrentRunPhase(), RunPhase::Running);
  release = true;
  ASSERT_TRUE(WaitFor([] { return !RunInProgress(); }));
  ASSERT_TRUE(SyncWorker());
  EXPECT_EQ(Program.runsStarted.load(), 1);
  EXPECT_EQ(CurrentRunPhase(), RunPhase::Idle);
}

TEST_F(Runtime, TwoStartsFiveMillisecondsApartGiveOneRun) {
  std::atomic<bool> release{false};
  Program.main = [&] {
    while (!release) Sleep(1);
  };
  StartFramework();
  PostMessageW(MainWindow, WM_KEYDOWN, 'S', 0);  // a held S key
  Sleep(5);
  PostMessageW(MainWindow, WM_KEYDOWN, 'S', 0);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  SyncMainThread();
  release = true;
  ASSERT_TRUE(WaitFor([] { return Program.runsFinished.load() == 1 && !RunInProgress(); }));
  SyncMainThread();
  ASSERT_TRUE(SyncWorker());
  EXPECT_EQ(Program.runsStarted.load(), 1);
  EXPECT_EQ(CurrentRunPhase(), RunPhase::Idle) << "no Start is left over for a second run";
}

// The worker is busy when Start and then Exit arrive; when it looks, Exit
// has been asked and the run never begins, although starting it sends a
// message to the main thread that Exit's wait serves.
TEST_F(Runtime, StartThenExitAtOnceNeverEntersTheUserMain) {
  StartFramework();
  std::atomic<bool> held{false};
  std::thread holder([&] {
    OnWorker([&] {
      held = true;
      WaitFor([] { return ExitRequested(); });
    });
  });
  ASSERT_TRUE(WaitFor([&] { return held.load(); }));
  const DWORD t0 = GetTickCount();
  Command(CommandStart);
  Command(CommandExit);
  const bool ended = WaitForFrameworkEnd(5000);
  holder.join();
  ASSERT_TRUE(ended);
  EXPECT_LT(GetTickCount() - t0, 2000u) << "the worker left by itself, within the Exit bound";
  EXPECT_EQ(exitCode.load(), 0);
  EXPECT_EQ(Program.runsStarted.load(), 0) << "the user main function was entered after Exit";
  EXPECT_EQ(CurrentExitStage(), ExitStage::WorkerLeft);
}

// The idle worker sleeps until something arrives for it: a request, a
// Start and an Exit each wake it.
TEST_F(Runtime, TheIdleWorkerWakesForARequestAStartAndAnExit) {
  StartFramework();
  SyncWorker();  // from here the worker sleeps
  std::atomic<int> result{-7};
  OnMainThreadAsync([&] { result = RequestCreateImage(300, "far", 10, 10, 32); });
  ASSERT_TRUE(WaitFor([&] { return result.load() == 4; })) << "the request was never served";
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return Program.runsFinished.load() == 1; }));
  ASSERT_TRUE(WaitFor([] { return CurrentRunPhase() == RunPhase::Idle; }));
  Command(CommandExit);
  ASSERT_TRUE(WaitForFrameworkEnd());
  EXPECT_EQ(exitCode.load(), 0);
}

TEST_F(Runtime, KeysStartAndStopTheProgram) {
  std::atomic<int> seenStop{0};
  Program.main = [&] {
    while (!QOR_StopRequested()) Sleep(1);
    seenStop = 1;
  };
  StartFramework();
  PostMessageW(MainWindow, WM_KEYDOWN, 'S', 0);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  PostMessageW(MainWindow, WM_KEYDOWN, 'C', 0);
  ASSERT_TRUE(WaitFor([&] { return seenStop.load() == 1; }));
  ASSERT_TRUE(WaitFor([] { return !RunInProgress(); }));
  EXPECT_EQ(QOR_StopRequested(), 0) << "a Stop ends with its run";
}

TEST_F(Runtime, StopWhileIdleDoesNotReachTheNextRun) {
  std::atomic<int> stopAtStart{-1};
  Program.main = [&] { stopAtStart = QOR_StopRequested(); };
  StartFramework();
  const uint32_t stops = StopCount();
  Command(CommandStop);
  SyncMainThread();
  EXPECT_EQ(StopCount(), stops + 1) << "a wait going on would end";
  EXPECT_EQ(CurrentRunPhase(), RunPhase::Idle);
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return Program.runsFinished.load() == 1; }));
  EXPECT_EQ(stopAtStart.load(), 0);
}

TEST_F(Runtime, ExitDuringAPromptlyReturningRunLeavesRunningSet) {
  Program.main = [] {
    while (!ExitRequested()) Sleep(1);
  };
  StartFramework();
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  PostMessageW(MainWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(WaitForFrameworkEnd());
  EXPECT_EQ(exitCode.load(), 0);
  EXPECT_TRUE(RunInProgress());
  EXPECT_EQ(CurrentExitStage(), ExitStage::WorkerLeft);
}

// The close box and Alt+F4 reach the window as SC_CLOSE, then WM_CLOSE.
TEST_F(Runtime, TheCloseBoxDuringARunIsExit) {
  std::atomic<int> sawStop{0};
  Program.main = [&] {
    while (!QOR_StopRequested()) Sleep(1);
    sawStop = 1;
  };
  StartFramework();
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  const DWORD t0 = GetTickCount();
  PostMessageW(MainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(WaitForFrameworkEnd(5000));
  EXPECT_LT(GetTickCount() - t0, 2500u) << "within the Exit bound";
  EXPECT_EQ(exitCode.load(), 0);
  EXPECT_EQ(sawStop.load(), 1) << "the program was told to stop";
  EXPECT_EQ(CurrentExitStage(), ExitStage::WorkerLeft) << "the worker had left when the window went";
}

TEST_F(Runtime, MailboxHandsARequestOverAndBack) {
  StartFramework();
  // -7 is none of the results these tests expect (4 or -1), so a request that never returned can
  // be told from an answered one.
  int result = -7;
  OnMainThread([&] { result = RequestCreateImage(300, "far", 10, 10, 32); });
  EXPECT_EQ(result, 4) << "slot 300 is refused by the worker";
  // After the round trip the mailbox is empty again, with code back at 0, while done stays at 1.
  EXPECT_EQ(Mailbox.code.load(), 0);
  EXPECT_EQ(Mailbox.done.load(), 1);
}

TEST_F(Runtime, RequestPostedDuringARunWaitsForItsEnd) {
  std::atomic<bool> release{false};
  Program.main = [&] {
    while (!release) Sleep(1);
  };
  StartFramework();
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  std::atomic<int> result{-7};
  OnMainThreadAsync([&] { result = RequestCreateImage(256, "far", 10, 10, 32); });
  ASSERT_TRUE(WaitFor([] { return Mailbox.code.load() == RequestCodeCreateImage; }));
  Sleep(100);
  EXPECT_EQ(result.load(), -7) << "served during a run";
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(MainWindow, WM_NULL, 0, 0, SMTO_BLOCK, 2000, &answer))
      << "the main thread keeps processing messages while it waits";
  release = true;
  ASSERT_TRUE(WaitFor([&] { return result.load() == 4; }));
}

TEST_F(Runtime, ExitWhileAPosterWaitsStillEndsTheProgram) {
  Program.main = [] {
    while (!ExitRequested()) Sleep(1);
  };
  StartFramework();
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  std::atomic<int> result{-7};
  OnMainThreadAsync([&] { result = RequestCreateImage(256, "far", 10, 10, 32); });
  ASSERT_TRUE(WaitFor([] { return Mailbox.code.load() != 0; }));
  Command(CommandExit);  // handled by the poster's nested pump
  ASSERT_TRUE(WaitForFrameworkEnd()) << "the quit message was lost in a nested pump";
  EXPECT_EQ(exitCode.load(), 0);
  EXPECT_EQ(result.load(), -1) << "the poster gave up once the worker had left";
}

// S typed into a worker window while the run takes no messages reaches the
// window only after the run: it must not start another run then.
TEST_F(Runtime, AStartKeyQueuedDuringARunThatTakesNoMessagesStartsNothingAfterIt) {
  std::atomic<bool> release{false};
  Program.setup = [] { QOR_OpenTextWindow(0, 0, 0, 200, 100); };
  Program.main = [&] {
    while (!release) Sleep(1);
  };
  StartFramework();
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  HWND text = static_cast<HWND>(SharedWindows.text[0].load());
  ASSERT_TRUE(text);
  PostMessageW(text, WM_KEYDOWN, 'S', 0);
  release = true;
  ASSERT_TRUE(WaitFor([] { return Program.runsFinished.load() == 1 && CurrentRunPhase() == RunPhase::Idle; }));
  ASSERT_TRUE(SyncWorker());
  SyncMainThread();
  EXPECT_EQ(CurrentRunPhase(), RunPhase::Idle);
  EXPECT_EQ(Program.runsStarted.load(), 1);
  // Keys typed after the run act as ever.
  PostMessageW(text, WM_KEYDOWN, 'S', 0);
  ASSERT_TRUE(WaitFor([] { return Program.runsStarted.load() == 2; }));
}

// ---------------------------------------------------------------- a run that only polls

class RuntimeIsolated : public Runtime {
 protected:
  void SetUp() override {
    if (!RunsIsolated()) GTEST_SKIP() << NotIsolated;
    Runtime::SetUp();
  }
};

// Minimizing, restoring and dragging the main window sends to every window
// it owns and waits for the answers. A run that only polls Stop must answer
// them: Stop then ends it within a second and Exit within its bound.
TEST_F(RuntimeIsolated, ARunThatOnlyPollsStopKeepsTheMainWindowAnswering) {
  std::atomic<bool> abandon{false};
  Program.setup = [] { QOR_OpenTextWindow(0, 0, 0, 200, 100); };
  Program.main = [&] {
    while (!QOR_StopRequested() && !abandon) Sleep(1);
  };
  StartFramework();
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  // A hung main thread is let go at the end, so that the test can finish.
  struct LetGo {
    std::atomic<bool>& flag;
    ~LetGo() { flag = true; }
  } letGo{abandon};
  for (int show : {SW_MINIMIZE, SW_RESTORE}) {
    std::atomic<bool> shown{false};
    OnMainThreadAsync([&shown, show] {
      ShowWindow(MainWindow, show);
      shown = true;
    });
    ASSERT_TRUE(WaitFor([&] { return shown.load(); }, 3000)) << "ShowWindow " << show << " hung";
  }
  ASSERT_TRUE(WaitFor([] { return !IsIconic(MainWindow) && IsWindowVisible(MainWindow); }, 3000));
  RECT before;
  GetWindowRect(MainWindow, &before);
  const POINT grab{before.left + 60, before.top + GetSystemMetrics(SM_CYFRAME) + 4};
  boxtest::Drag(grab, {grab.x - 80, grab.y - 40});
  ASSERT_TRUE(WaitFor([&] {
    RECT now;
    GetWindowRect(MainWindow, &now);
    return now.left != before.left;
  }, 3000)) << "the caption drag did not move the main window";
  Command(CommandStop);
  EXPECT_TRUE(WaitFor([] { return !RunInProgress(); }, 1000)) << "Stop did not end the run within 1 s";
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  const DWORD t0 = GetTickCount();
  Command(CommandExit);
  ASSERT_TRUE(WaitForFrameworkEnd(5000));
  EXPECT_LT(GetTickCount() - t0, 2000u) << "the worker left by itself within the Exit bound";
  EXPECT_EQ(exitCode.load(), 0);
}

// ---------------------------------------------------------------- instance limit

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// Closes the "QORLIB" message box once it shows and reports its text.
DWORD WINAPI AnswerLimitBox(LPVOID out) {
  auto* text = static_cast<std::wstring*>(out);
  // Polls for up to 2000 x 10 ms, about 20 seconds, and returns 1 if no box appears.
  for (int i = 0; i < 2000; ++i) {
    // #32770 is the system's dialog class, which message boxes use. The loop below passes over
    // static controls without text, such as an icon.
    HWND box = FindWindowW(L"#32770", L"QORLIB");
    if (box) {
      wchar_t message[128] = {};
      HWND label = FindWindowExW(box, nullptr, L"Static", nullptr);
      while (label && !GetWindowTextW(label, message, 128)) label = FindWindowExW(box, label, L"Static", nullptr);
      *text = message;
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return 0;
    }
    Sleep(10);
  }
  return 1;
}

// The test here occupies all ten instance numbers, so a framework started at the same time would
// be refused.
class InstanceSerial : public Runtime {};

TEST_F(InstanceSerial, TheEleventhCopyIsRefusedAndAFreedNumberIsReused) {
  std::vector<HWND> taken;
  for (int n = 0; n < 10; ++n) {
    wchar_t name[16];
    swprintf(name, 16, L"qorlib_mw%d", n);
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    ASSERT_TRUE(RegisterClassW(&wc));
    taken.push_back(CreateWindowExW(0, name, L"other copy", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    wc.hInstance, nullptr));
    ASSERT_TRUE(taken.back());
  }
  std::wstring message;
  // Started first because the message box blocks the thread that calls RunFramework until somebody
  // answers it.
  HANDLE answerer = CreateThread(nullptr, 0, AnswerLimitBox, &message, 0, nullptr);
  EXPECT_EQ(RunFramework(GetModuleHandleW(nullptr), 0, nullptr), 1);
  WaitForSingleObject(answerer, 5000);
  CloseHandle(answerer);
  EXPECT_EQ(message, L"Over instance limit!");

  DestroyWindow(taken[3]);
  // A class can be unregistered only after its window is gone, and the framework must be able to
  // register qorlib_mw3 itself in this same process.
  UnregisterClassW(L"qorlib_mw3", GetModuleHandleW(nullptr));
  StartFramework();
  EXPECT_EQ(InstanceNumber, 3);
  wchar_t className[32];
  GetClassNameW(MainWindow, className, 32);
  EXPECT_STREQ(className, L"qorlib_mw3");
  // Ends the framework while the other windows still exist. GoogleTest calls TearDown again after
  // the body, so it has to tolerate a second call.
  TearDown();
  for (HWND w : taken) DestroyWindow(w);
}

// ---------------------------------------------------------------- forced termination

// The user main function never returns and keeps the heap busy; Exit must
// still end the process, with code 0, about two seconds after it was chosen.
DWORD WINAPI StartThenExit(LPVOID) {
  WaitFor([] { return MainWindow != nullptr; });
  PostMessageW(MainWindow, WM_COMMAND, CommandStart, 0);
  WaitFor([] { return RunInProgress(); });
  Sleep(200);
  PostMessageW(MainWindow, WM_KEYDOWN, 'X', 0);
  return 0;
}

int NeverReturningProgram() {
  Program.main = [] {
    std::vector<void*> blocks;
    for (;;) {
      // Allocates 64 blocks from 16 to 16 + 63 * 24 = 1528 bytes, then frees them, so the worker
      // is probably inside the allocator when its time runs out.
      for (int i = 0; i < 64; ++i) blocks.push_back(std::malloc(static_cast<size_t>(16 + i * 24)));
      for (void* p : blocks) std::free(p);
      blocks.clear();
    }
  };
  // Closing the handle does not stop the thread; it only gives up a reference nobody needs.
  Program.setup = [] { CloseHandle(CreateThread(nullptr, 0, StartThenExit, nullptr, 0, nullptr)); };
  return RunFramework(GetModuleHandleW(nullptr), 0, nullptr);
}
// The string must match the one passed to RunChildScenario below.
ChildScenario NeverReturning("never-returning-main", NeverReturningProgram);

// Serial: a concurrent test holding all ten instance numbers would stop it.
TEST(RuntimeProcessSerial, ExitWithAMainThatNeverReturnsEndsTheProcessWithCodeZero) {
  DWORD elapsed = 0;
  const int code = RunChildScenario("never-returning-main", 30000, &elapsed);
  EXPECT_EQ(code, 0);
  // About 1 s of drop-in, 0.2 s of run, then 2 s of waiting for the worker.
  EXPECT_GE(elapsed, 3000u);
  // Far above the expected 3.2 seconds to allow for a slow machine, yet below the 30 second limit
  // given to the child.
  EXPECT_LT(elapsed, 20000u);
}

// A Load chosen on an image window just before Exit, while the run took no
// messages, must not open its file dialogue once the worker is leaving: the
// worker would then not leave by itself and be killed at the Exit bound.
DWORD WINAPI LoadThenExit(LPVOID) {
  WaitFor([] { return MainWindow != nullptr; });
  PostMessageW(MainWindow, WM_COMMAND, CommandStart, 0);
  WaitFor([] { return RunInProgress(); });
  PostMessageW(static_cast<HWND>(SharedWindows.image[0].load()), WM_COMMAND, CommandLoadImage, 0);
  PostMessageW(MainWindow, WM_KEYDOWN, 'X', 0);
  return 0;
}

constexpr int ReturnedByItself = 7;

int LoadBeforeExitProgram() {
  Program.setup = [] {
    QOR_CreateImage(0, "pic", 0, 0, 64, 64, 100);
    CloseHandle(CreateThread(nullptr, 0, LoadThenExit, nullptr, 0, nullptr));
  };
  Program.main = [] {
    while (!QOR_StopRequested()) Sleep(1);
  };
  return RunFramework(GetModuleHandleW(nullptr), 0, nullptr) == 0 ? ReturnedByItself : 1;
}
ChildScenario LoadBeforeExit("load-before-exit", LoadBeforeExitProgram);

TEST(RuntimeProcessSerial, ACommandPostedBeforeExitDoesNotActAfterIt) {
  DWORD elapsed = 0;
  EXPECT_EQ(RunChildScenario("load-before-exit", 30000, &elapsed), ReturnedByItself)
      << "the worker was killed after " << elapsed << " ms";
}

}  // namespace
