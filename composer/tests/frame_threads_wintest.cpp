// The frame threads of a run under Stop, Exit and "break" while a render is
// in flight: the thread that begins the render's first part is held there,
// so the worker waits inside the render until the test lets it go.
#include <windows.h>

#include <tlhelp32.h>

#include <atomic>
#include <vector>

#include "composer/frame_threads.h"
#include "composer/frame_threads_testing.h"
#include "composer/tests/composer_run_fixture.h"
#include "core/commands.h"
#include "core/runtime_state.h"
#include "image/image_slots_win.h"

namespace {

int ProcessThreads() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    count += entry.th32OwnerProcessID == GetCurrentProcessId();
  CloseHandle(snapshot);
  return count;
}

// The pool's threads, as the parts they begin name them.
std::atomic<DWORD> PoolThreads[MaxFrameThreads];
void NotePoolThread() {
  const DWORD id = GetCurrentThreadId();
  for (std::atomic<DWORD>& slot : PoolThreads) {
    DWORD seen = 0;
    if (slot.compare_exchange_strong(seen, id) || seen == id) return;
  }
}
// Those of them still running.
int PoolThreadsAlive() {
  int alive = 0;
  for (const std::atomic<DWORD>& slot : PoolThreads) {
    if (slot.load() == 0) continue;
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, slot.load());
    if (!thread) continue;
    alive += WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
    CloseHandle(thread);
  }
  return alive;
}
int PoolThreadsSeen() {
  int seen = 0;
  for (const std::atomic<DWORD>& slot : PoolThreads) seen += slot.load() != 0;
  return seen;
}

// On a busy machine the worker may take every part of a frame before a pool
// thread wakes. So, while a run starts, the worker's parts wait until a pool
// thread has begun one (and so is known); and while the hold is on, the first
// part begun, by whichever thread, waits for the release.
std::atomic<bool> AwaitingPoolThread{false};
std::atomic<bool> Holding{false}, Held{false}, Released{false};
void OnEveryPart(int lane) {
  if (lane != 0) NotePoolThread();
  if (lane == 0 && AwaitingPoolThread)
    for (const DWORD t0 = GetTickCount(); PoolThreadsSeen() == 0 && GetTickCount() - t0 < 10000;) Sleep(1);
  if (!Holding.exchange(false)) return;
  Held = true;
  while (!Released) Sleep(1);
}
void HoldTheNextRender() {
  Held = false;
  Released = false;
  Holding = true;
}
void ReleaseTheRender() { Released = true; }

// Serial: it reads the output window from the screen, which no other test's
// window may cover.
class ComposerThreadsSerial : public ComposerRun {
 protected:
  void SetUp() override {
    ComposerRun::SetUp();
    for (std::atomic<DWORD>& slot : PoolThreads) slot = 0;
    SetFramePartHook(OnEveryPart);
  }
  void TearDown() override {
    ReleaseTheRender();
    ComposerRun::TearDown();
    SetFramePartHook(nullptr);
  }
  // Starts a run and waits until its frame threads and its first render are
  // there. The source is smaller than usual and the output opens beside it,
  // where no window of the run covers it.
  void StartWithThreads() {
    before = ProcessThreads();
    ASSERT_GT(before, 0);
    OnWorker([] {
      QOR_CreateImage(SourceSlot, "pair", 0, 232, 640, 240, 100);
      for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 640; ++x) QOR_SetPixel(x, y, (x * 0x3F1 + y * 0x10C05) & 0xFFFFFF);
      Composer.outputX = 680;
      Composer.outputY = 232;
    });
    AwaitingPoolThread = true;
    const bool started = StartRun();
    AwaitingPoolThread = false;
    ASSERT_TRUE(started);
    // Every thread of the pool runs; those that took a part are known.
    EXPECT_GE(ProcessThreads(), before + DefaultFrameThreads() - 1);
    ASSERT_GE(PoolThreadsSeen(), 1) << "no frame thread took a part";
    output = FromWorker<HWND>([] { return UsedImageWindow(OutputSlot); });
    shown = Pixels(OutputSlot);
    ASSERT_TRUE(WaitFor([&] { return OnScreen() == shown; })) << "the first render never showed";
  }
  // Presses "pitch+" and returns once the render it starts is held.
  bool RenderHeld() {
    HoldTheNextRender();
    Click(PitchPlusButton);
    return WaitFor([] { return Held.load(); });
  }
  std::vector<uint32_t> OnScreen() { return ScreenPixels(output, 800, 480); }
  // After "break": none of the pool's threads runs, and the process has as
  // many threads as before Start once Wine's own come and go (its thread
  // pool's idle threads end after a few seconds).
  void ExpectNoThreadLeft() {
    EXPECT_TRUE(WaitFor([] { return PoolThreadsAlive() == 0; })) << PoolThreadsAlive() << " pool threads still run";
    EXPECT_TRUE(WaitFor([&] { return ProcessThreads() == before; }, 30000))
        << ProcessThreads() << " threads after break, " << before << " before Start";
  }

  int before = 0;
  HWND output = nullptr;
  std::vector<uint32_t> shown;  // the output as its last render left it
};

TEST_F(ComposerThreadsSerial, StopDuringARenderShowsTheWholeFrameAndKeepsThePool) {
  if (DefaultFrameThreads() < 2) GTEST_SKIP() << "one processor: no frame threads";
  StartWithThreads();
  const unsigned renders = Renders();
  ASSERT_TRUE(RenderHeld());
  Command(CommandStop);
  SyncMainThread();
  ASSERT_TRUE(StopRequested());
  EXPECT_TRUE(OnScreen() == shown) << "the screen changed while the render was in flight";
  ReleaseTheRender();
  ASSERT_TRUE(WaitFor([&] { return Renders() > renders; }));
  const std::vector<uint32_t> rendered = Pixels(OutputSlot);
  EXPECT_FALSE(rendered == shown) << "pitch+ changed nothing";
  EXPECT_TRUE(WaitFor([&] { return OnScreen() == rendered; })) << "the screen does not show the whole new frame";
  // The run goes on after Stop, and so do its threads.
  EXPECT_EQ(PoolThreadsAlive(), PoolThreadsSeen());
  ASSERT_TRUE(BreakAndWaitForRunEnd());
  ExpectNoThreadLeft();
}

TEST_F(ComposerThreadsSerial, BreakDuringARenderEndsTheRunWithNoThreadLeft) {
  if (DefaultFrameThreads() < 2) GTEST_SKIP() << "one processor: no frame threads";
  StartWithThreads();
  const unsigned renders = Renders();
  const int finished = Program.runsFinished.load();
  // Found before the worker is held, as it owns the window.
  const HWND breakButton = FromWorker<HWND>([] { return GetDlgItem(ButtonBox.window, ControlFirstButton + BreakButton); });
  ASSERT_TRUE(RenderHeld());
  PostMessageW(breakButton, BM_CLICK, 0, 0);  // taken once the render is done
  EXPECT_TRUE(OnScreen() == shown) << "the screen changed while the render was in flight";
  ReleaseTheRender();
  ASSERT_TRUE(WaitFor([&] { return Program.runsFinished.load() > finished && !RunInProgress(); }));
  EXPECT_EQ(Renders(), renders + 1) << "the render in flight did not end before the run";
  ExpectNoThreadLeft();
  // The next run starts its threads afresh.
  for (std::atomic<DWORD>& slot : PoolThreads) slot = 0;
  StartWithThreads();
  ASSERT_TRUE(BreakAndWaitForRunEnd());
  ExpectNoThreadLeft();
}

// Exit while a render is in flight: the render ends, the run returns and
// ends its frame threads, and the framework ends as after any Exit.
DWORD WINAPI ExitDuringARender(LPVOID) {
  WaitFor([] { return MainWindow != nullptr && ButtonBox.window != nullptr; }, 20000);
  PostMessageW(MainWindow, WM_COMMAND, CommandStart, 0);
  WaitFor([] { return RunInProgress() && UsedImageWindow(OutputSlot) != nullptr; }, 20000);
  Sleep(300);  // the first render done
  SetFramePartHook(OnEveryPart);
  HoldTheNextRender();
  PostMessageW(GetDlgItem(ButtonBox.window, ControlFirstButton + PitchPlusButton), BM_CLICK, 0, 0);
  if (!WaitFor([] { return Held.load(); }, 20000)) return 1;
  PostMessageW(MainWindow, WM_COMMAND, CommandExit, 0);
  Sleep(200);
  ReleaseTheRender();
  return 0;
}

int ExitDuringARenderProgram() {
  Program.setup = [] {
    SetUpComposer();
    QOR_CreateImage(SourceSlot, "pair", 0, 232, 1280, 480, 100);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 1280; ++x) QOR_SetPixel(x, y, (x * 0x3F1 + y * 0x10C05) & 0xFFFFFF);
    CloseHandle(CreateThread(nullptr, 0, ExitDuringARender, nullptr, 0, nullptr));
  };
  Program.main = RunComposer;
  const int code = RunFramework(GetModuleHandleW(nullptr), 0, nullptr);
  return code == 0 ? 42 : code;
}
ChildScenario ExitDuringRender("exit-during-a-render", ExitDuringARenderProgram);

TEST(ComposerThreadsExitSerial, ExitDuringARenderEndsTheProcess) {
  if (DefaultFrameThreads() < 2) GTEST_SKIP() << "one processor: no frame threads";
  DWORD elapsed = 0;
  EXPECT_EQ(RunChildScenario("exit-during-a-render", 30000, &elapsed), 42) << "-1: still running after 30 s";
  EXPECT_LT(elapsed, 20000u);
}

}  // namespace
