/*
 * Runs the framework on a thread of its own and gives tests a way into both of its threads: a
 * message-only window on the worker and a hooked window procedure on the main window, each taking
 * a std::function pointer in lParam. The framework calls UserSetup and UserMain, which forward to
 * Program and raise the counters that the waiting functions poll. StartFramework has to succeed
 * first, since it waits for the setup that creates the worker port and then installs the hook. The
 * executable is also its own child process: with --child, main runs one registered scenario
 * instead of the tests.
 */
#include "core/tests/framework_fixture.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <string>

#include "core/scoped_win.h"
#include "qorlib.h"
#include "text/text_win.h"

TestProgram Program;

namespace {

constexpr UINT MessageRunOnWorker = WM_APP + 78;
HWND WorkerPort;  // a message-only window of the worker thread

// lParam: the work; wParam 1: posted, the procedure owns (and deletes) it.
LRESULT CALLBACK WorkerPortProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == MessageRunOnWorker) {
    auto* work = reinterpret_cast<std::function<void()>*>(lp);
    (*work)();
    if (wp) delete work;
    return 1;
  }
  return DefWindowProcW(w, m, wp, lp);
}

// Has to run on the worker: a window's messages are handled by the thread that created it.
// HWND_MESSAGE keeps it invisible and out of EnumWindows.
HWND CreateWorkerPort() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WorkerPortProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"qor_test_worker_port";
  RegisterClassW(&wc);  // fails harmlessly when a previous start registered it
  return CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         wc.hInstance, nullptr);
}

}  // namespace

// The port comes first, so Program.setup can already use OnWorker, and the counter last, so
// whoever sees it rise can rely on both.
void UserSetup() {
  WorkerPort = CreateWorkerPort();
  if (Program.setup) Program.setup();
  ++Program.setupsDone;
}

namespace {

// One call posted to the worker, shared by the poster and the posted work:
// it runs at most once, and never after its caller has given up on it.
struct WorkerCall {
  // The worker moves Waiting to Running to Done; the caller may only move Waiting to Abandoned.
  // Both leave Waiting by compare-exchange, so exactly one of them wins.
  enum State { Waiting, Running, Done, Abandoned };
  // Points at the caller's own function, which stays alive because the caller does not return
  // while the state is Running.
  const std::function<void()>* work = nullptr;
  std::atomic<int> state{Waiting};
};

}  // namespace

// Posted, not sent: a sent message is also handled while the worker itself
// waits for a send of its own to return (the main thread setting the status
// label, for instance), in the middle of whatever framework call made it. A
// posted one is taken only where the worker takes its messages.
bool OnWorker(const std::function<void()>& work, int timeoutMs) {
  // On the worker itself, waiting for a posted message would block the very thread that must take
  // it, so the work runs directly.
  if (GetWindowThreadProcessId(WorkerPort, nullptr) == GetCurrentThreadId()) {
    work();
    return true;
  }
  // Shared, because a message taken after the caller gave up still has to read the state, when the
  // caller's stack frame is gone.
  auto call = std::make_shared<WorkerCall>();
  call->work = &work;
  auto* posted = new std::function<void()>([call] {
    int waiting = WorkerCall::Waiting;
    if (!call->state.compare_exchange_strong(waiting, WorkerCall::Running)) return;
    (*call->work)();
    call->state = WorkerCall::Done;
  });
  if (!PostMessageW(WorkerPort, MessageRunOnWorker, 1, reinterpret_cast<LPARAM>(posted))) {
    delete posted;
    return false;
  }
  // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 it gives 32
  // ms.
  const DWORD t0 = GetTickCount();
  while (call->state.load() != WorkerCall::Done) {
    const bool late = GetTickCount() - t0 > static_cast<DWORD>(timeoutMs) || !IsWindow(WorkerPort);
    int waiting = WorkerCall::Waiting;
    // Gives up only on work that has not started. Once it is Running the exchange fails and the
    // loop waits for Done, even past the timeout, because the work may use the caller's locals.
    if (late && call->state.compare_exchange_strong(waiting, WorkerCall::Abandoned)) return false;
    // As a send would: a thread with windows keeps answering what is sent to it.
    MSG sent;
    // Peeking delivers pending sent messages and leaves posted ones queued. Without it, a worker
    // sending to a window of this thread would wait for a caller that waits for the worker.
    PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    Sleep(1);
  }
  return true;
}

bool SyncWorker(int timeoutMs) { return OnWorker([] {}, timeoutMs); }

void PumpFor(int ms) {
  const DWORD t0 = GetTickCount();
  while (GetTickCount() - t0 < static_cast<DWORD>(ms)) {
    PumpMessages();
    Sleep(5);
  }
}

std::vector<uint32_t> ReadDcPixels(HDC source, int x, int y, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows top-down. Rows of 32-bit pixels need no padding, so with
  // width 6 the pixel (2, 1) is at index 1 * 6 + 2 = 8.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  ScopedGdiObject dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ScopedMemoryDC memory(nullptr);
  if (!dib || !bits || !memory) return {};
  // Declared after the bitmap and the DC, so it is destroyed before both; GDI does not delete a
  // bitmap that is still selected.
  ScopedSelect selected(memory.get(), dib.get());
  BitBlt(memory.get(), 0, 0, width, height, source, x, y, SRCCOPY);
  // GDI may batch the copy; it has to be complete before the pixels are read through the pointer.
  GdiFlush();
  const auto* first = static_cast<const uint32_t*>(bits);
  std::vector<uint32_t> out(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
  // GDI gives the fourth byte no defined meaning, so it is cleared to let pixels compare equal to
  // 0x00RRGGBB values.
  for (uint32_t& p : out) p &= 0xFFFFFF;
  return out;
}

std::vector<uint32_t> ScreenPixels(HWND window, int width, int height) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  ScopedWindowDC screen(nullptr);
  return ReadDcPixels(screen.get(), origin.x, origin.y, width, height);
}

std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className) {
  std::vector<HWND> found;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t name[32];
    GetClassNameW(c, name, 32);
    if (lstrcmpiW(name, className) == 0) found.push_back(c);
  }
  return found;
}

namespace {
int RunsBeforeStart = 0;  // runs finished when StartRun chose Start
}  // namespace

void StartRun(std::function<void()> work) {
  Program.main = std::move(work);
  // Read before the post: a short run could otherwise end before the count is taken, and the wait
  // for a higher one would time out.
  RunsBeforeStart = Program.runsFinished.load();
  PostMessageW(MainWindow, WM_COMMAND, CommandStart, 0);
}

bool WaitForRunEnd(int timeoutMs) {
  // Both tests are needed. Before the posted Start is handled no run is in progress either, and
  // the counter rises inside UserMain, before the framework has finished with the run.
  return WaitFor([] { return Program.runsFinished.load() > RunsBeforeStart && !RunInProgress(); },
                 timeoutMs);
}

bool RunAsUserMain(std::function<void()> work, int timeoutMs) {
  StartRun(std::move(work));
  return WaitForRunEnd(timeoutMs);
}

namespace {
BOOL CALLBACK FindShownPopup(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // #32768 is the system's window class for menus. Other programs' menus are enumerated too, hence
  // the process check.
  if (std::wcscmp(name, L"#32768") != 0 || process != GetCurrentProcessId() || !IsWindowVisible(window))
    return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}
}  // namespace

HWND ShownPopupMenu() {
  HWND found = nullptr;
  EnumWindows(FindShownPopup, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND WaitForPopupMenu(int timeoutMs) {
  HWND popup = nullptr;
  WaitFor([&] { return (popup = ShownPopupMenu()) != nullptr; }, timeoutMs);
  return popup;
}

bool WaitForPopupMenuGone(int timeoutMs) {
  return WaitFor([] { return ShownPopupMenu() == nullptr; }, timeoutMs);
}

std::wstring StatusLabelText() {
  wchar_t text[128] = {};
  GetWindowTextW(StatusLabel, text, 128);
  const std::wstring s = text;
  const size_t first = s.find_first_not_of(L' ');
  // A label of three spaces and "Ready" gives first = 3 and so "Ready"; a blank one gives npos and
  // so an empty text.
  return first == std::wstring::npos ? std::wstring() : s.substr(first);
}

void UserMain() {
  ++Program.runsStarted;
  if (Program.main) Program.main();
  ++Program.runsFinished;
}

// The condition is tested before the time, so it is tried at least once even with a timeout of 0.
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

// The exit code is stored before the thread ends, so it is valid once WaitForFrameworkEnd has
// returned true.
DWORD WINAPI FrameworkThread(LPVOID self) {
  auto* code = static_cast<std::atomic<int>*>(self);
  *code = RunFramework(GetModuleHandleW(nullptr), 0, nullptr);
  return 0;
}

// A local static is built on first use, so ChildScenario objects of other source files can
// register in whatever order they are initialised.
std::map<std::string, int (*)()>& Scenarios() {
  static std::map<std::string, int (*)()> table;
  return table;
}

}  // namespace

// The counters are not reset, so waits compare them with a value taken beforehand.
void FrameworkTest::SetUp() {
  Program.setup = nullptr;
  Program.main = nullptr;
}

void FrameworkTest::StartFramework() {
  // Cleared so that the check after the setup can only pass on a window made by this start.
  MainWindow = nullptr;
  const int setups = Program.setupsDone;
  frameworkThread = CreateThread(nullptr, 0, FrameworkThread, &exitCode, 0, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Program.setupsDone > setups; }, 20000)) << "user setup never ran";
  ASSERT_TRUE(MainWindow != nullptr);
  OriginalMainProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(MainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TestMainProc)));
}

// SendMessageW returns after the procedure has run, so a copy on the stack lives long enough, and
// wParam 0 keeps the procedure from deleting it. Being sent, the work can overtake messages posted
// earlier.
void FrameworkTest::OnMainThread(const std::function<void()>& work) {
  auto copy = work;
  SendMessageW(MainWindow, MessageRunOnMainThread, 0, reinterpret_cast<LPARAM>(&copy));
}

void FrameworkTest::OnMainThreadAsync(std::function<void()> work) {
  auto* heap = new std::function<void()>(std::move(work));
  PostMessageW(MainWindow, MessageRunOnMainThread, 1, reinterpret_cast<LPARAM>(heap));
}

void FrameworkTest::SyncMainThread() {
  // Shared with the posted work, which may still set it after this wait has timed out.
  auto reached = std::make_shared<std::atomic<bool>>(false);
  OnMainThreadAsync([reached] { *reached = true; });  // posted: queued behind the others
  EXPECT_TRUE(WaitFor([&] { return reached->load(); })) << "the main thread stopped handling messages";
}

void FrameworkTest::TypePromptAnswer(const char* line) {
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() != 0; }, 5000)) << "no prompt waits";
  // The owner is stored as the window's index plus one, with 0 for no prompt: 1 means text window
  // 0.
  HWND window = UsedTextWindow(static_cast<int>(LineInputOwner.load() - 1));
  ASSERT_TRUE(window);
  // Without the cast a signed char such as 0xE9 would be -23 and widen to a huge WPARAM.
  for (const char* p = line; *p; ++p) PostMessageW(window, WM_CHAR, static_cast<unsigned char>(*p), 0);
  PostMessageW(window, WM_CHAR, '\r', 0);
  ASSERT_TRUE(SyncWorker());  // every character is in the ring
  // This check relies on the sync before it: a ring the characters had not reached yet would look
  // just as empty.
  ASSERT_TRUE(WaitFor([] { return KeyRing.ReadIndex() < 0; }, 5000)) << "the line was not taken";
  SyncMainThread();  // handled in the next prompt's wait, or after the dialogue
}

void FrameworkTest::RunDialogue(int id, const std::vector<const char*>& answers) {
  Command(id);
  for (const char* a : answers) TypePromptAnswer(a);
  SyncMainThread();  // the command has begun: this is handled inside its wait or after it
  ASSERT_TRUE(WaitFor([] { return !MainCommandRunning(); })) << "the dialogue still runs";
}

// Clearing the handle makes a second call succeed at once, as when TearDown follows a test that
// ended the framework itself.
bool FrameworkTest::WaitForFrameworkEnd(int timeoutMs) {
  if (!frameworkThread) return true;
  if (WaitForSingleObject(frameworkThread, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return false;
  CloseHandle(frameworkThread);
  frameworkThread = nullptr;
  return true;
}

void FrameworkTest::TearDown() {
  if (!frameworkThread) return;
  // The zero timeout only probes: Exit is posted just when the thread still runs and has a window
  // to take it.
  if (WaitForSingleObject(frameworkThread, 0) == WAIT_TIMEOUT && MainWindow)
    PostMessageW(MainWindow, WM_COMMAND, CommandExit, 0);
  EXPECT_TRUE(WaitForFrameworkEnd(15000)) << "the framework did not end after Exit";
}

ChildScenario::ChildScenario(const char* name, int (*run)()) { Scenarios()[name] = run; }

// Returns -2 when the process could not be created and -1 when it was killed; 98 comes from a
// child that does not know the name.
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

HANDLE StartBesideTests(const wchar_t* program, const std::wstring& arguments) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path = exe;
  // Keeps the folder with its separator. Without a separator npos + 1 wraps to 0 and the bare
  // program name remains.
  path = path.substr(0, path.find_last_of(L"\\/") + 1) + program;
  std::wstring commandLine = L"\"" + path + L"\" " + arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return nullptr;
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

bool RunsIsolated() {
  char value[8] = {};
  return GetEnvironmentVariableA("QOR_ISOLATED", value, sizeof value) > 0 && value[0] == '1';
}

bool AskTheRunner(const char* request) {
  std::printf("e2e: %s\n", request);
  // Output to a pipe is buffered; unflushed, the request would stay here while fgets waits for its
  // answer.
  std::fflush(stdout);
  // The runner answers on this process's input once it has acted; without
  // a runner the input is empty and the request was not done.
  char answer[64] = {};
  return std::fgets(answer, sizeof answer, stdin) && std::strncmp(answer, "done", 4) == 0;
}

std::string AnsiBytes(const std::wstring& text) {
  std::string out(text.size() * 2 + 1, '\0');
  const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                    static_cast<int>(out.size()), nullptr, nullptr);
  // The length was passed explicitly, so n counts no terminator; an empty text or a failed
  // conversion gives 0 and an empty result.
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

int main(int argc, char** argv) {
  // Checked before GoogleTest sees the arguments, so a child runs its scenario alone and returns
  // that result as its exit code.
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
    auto it = Scenarios().find(argv[2]);
    return it == Scenarios().end() ? 98 : it->second();
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
