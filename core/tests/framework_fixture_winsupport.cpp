#include "framework_fixture.h"

#include <cstring>
#include <map>
#include <string>

#include "qorlib.h"

TestProgram Program;

void UserSetup() {
  if (Program.setup) Program.setup();
  ++Program.setupsDone;
}

void UserMain() {
  ++Program.runsStarted;
  if (Program.main) Program.main();
  ++Program.runsFinished;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  const DWORD t0 = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - t0 > static_cast<DWORD>(timeoutMs)) return false;
    Sleep(5);
  }
  return true;
}

namespace {

constexpr UINT MessageRunOnMainThread = WM_APP + 77;
WNDPROC OriginalMainProc;

// The main window, subclassed so that tests can run code on its thread.
LRESULT CALLBACK TestMainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == MessageRunOnMainThread) {
    auto* work = reinterpret_cast<std::function<void()>*>(lp);
    (*work)();
    if (wp) delete work;
    return 0;
  }
  return CallWindowProcW(OriginalMainProc, w, m, wp, lp);
}

DWORD WINAPI FrameworkThread(LPVOID self) {
  auto* code = static_cast<std::atomic<int>*>(self);
  *code = RunFramework(GetModuleHandleW(nullptr), 0, nullptr);
  return 0;
}

std::map<std::string, int (*)()>& Scenarios() {
  static std::map<std::string, int (*)()> table;
  return table;
}

}  // namespace

void FrameworkTest::StartFramework() {
  MainWindow = nullptr;
  const int setups = Program.setupsDone;
  frameworkThread = CreateThread(nullptr, 0, FrameworkThread, &exitCode, 0, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Program.setupsDone > setups; }, 20000)) << "user setup never ran";
  ASSERT_TRUE(MainWindow != nullptr);
  OriginalMainProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(MainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TestMainProc)));
}

void FrameworkTest::OnMainThread(const std::function<void()>& work) {
  auto copy = work;
  SendMessageW(MainWindow, MessageRunOnMainThread, 0, reinterpret_cast<LPARAM>(&copy));
}

void FrameworkTest::OnMainThreadAsync(std::function<void()> work) {
  auto* heap = new std::function<void()>(std::move(work));
  PostMessageW(MainWindow, MessageRunOnMainThread, 1, reinterpret_cast<LPARAM>(heap));
}

void FrameworkTest::SyncMainThread() {
  std::atomic<bool> reached{false};
  OnMainThreadAsync([&] { reached = true; });  // posted: queued behind the others
  EXPECT_TRUE(WaitFor([&] { return reached.load(); })) << "the main thread stopped handling messages";
}

bool FrameworkTest::WaitForFrameworkEnd(int timeoutMs) {
  if (!frameworkThread) return true;
  if (WaitForSingleObject(frameworkThread, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return false;
  CloseHandle(frameworkThread);
  frameworkThread = nullptr;
  return true;
}

void FrameworkTest::TearDown() {
  if (!frameworkThread) return;
  if (WaitForSingleObject(frameworkThread, 0) == WAIT_TIMEOUT && MainWindow)
    PostMessageW(MainWindow, WM_COMMAND, CommandExit, 0);
  EXPECT_TRUE(WaitForFrameworkEnd(15000)) << "the framework did not end after Exit";
}

ChildScenario::ChildScenario(const char* name, int (*run)()) { Scenarios()[name] = run; }

int RunChildScenario(const char* name, int timeoutMs, DWORD* elapsedMs) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  wchar_t commandLine[2 * MAX_PATH];
  swprintf(commandLine, 2 * MAX_PATH, L"\"%ls\" --child %hs", exe, name);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const DWORD t0 = GetTickCount();
  if (!CreateProcessW(exe, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -2;
  int result = -1;
  if (WaitForSingleObject(pi.hProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    result = static_cast<int>(code);
  } else {
    TerminateProcess(pi.hProcess, 99);
  }
  if (elapsedMs) *elapsedMs = GetTickCount() - t0;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return result;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
    auto it = Scenarios().find(argv[2]);
    return it == Scenarios().end() ? 98 : it->second();
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
