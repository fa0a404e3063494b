// In-process harness for Win32 tests: runs the real framework (its main
// thread with the main window, and its worker thread) around a test program
// and lets a test drive it with real window messages.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/app_win.h"
#include "core/clock_win.h"
#include "core/commands.h"
#include "core/foreground_win.h"
#include "core/mailbox_win.h"
#include "core/menus_win.h"
#include "core/message_pumps_win.h"
#include "core/process_records_win.h"
#include "core/run_choices_win.h"
#include "core/runtime_state.h"
#include "core/snapping_win.h"
#include "core/status_label_win.h"
#include "core/text_encodings_win.h"

// The user program the framework runs; tests fill these in before starting.
struct TestProgram {
  std::function<void()> setup;
  std::function<void()> main;
  std::atomic<int> setupsDone{0};
  std::atomic<int> runsStarted{0};
  std::atomic<int> runsFinished{0};
};
extern TestProgram Program;

// Polls `condition` (about every 5 ms) until it holds or timeoutMs passes.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// Runs `work` on the worker thread, between its messages (while it idles or
// inside a framework call that pumps), after every message posted to it
// before, and waits for it; false when it did not start within timeoutMs
// (it then never runs).
bool OnWorker(const std::function<void()>& work, int timeoutMs = 10000);
template <typename T>
T FromWorker(const std::function<T()>& read) {
  T value{};
  OnWorker([&] { value = read(); });
  return value;
}
// A rectangle of a device context as width x height 0x00RRGGBB pixels,
// top-down rows; empty when no copy could be made.
std::vector<uint32_t> ReadDcPixels(HDC source, int x, int y, int width, int height);
// The client area of a window as the screen shows it, read the same way.
std::vector<uint32_t> ScreenPixels(HWND window, int width, int height);
// The child windows of a window whose class is `className` (any case), in
// z-order.
std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className);

// The bytes of a wide text in the process's ANSI code page.
std::string AnsiBytes(const std::wstring& text);

// ---------------------------------------------------------------- verbs
// Returns once the worker has handled every message posted to it before this
// call; false on timeout (a run that pumps no messages holds it up).
bool SyncWorker(int timeoutMs = 10000);
// Handles the calling thread's messages for `ms` milliseconds: inside a run,
// lets the worker's windows paint and settle.
void PumpFor(int ms);

// Starts `work` as one run of the user main function (chosen by Start)
// without waiting for it, for a run that shows a modal dialogue.
void StartRun(std::function<void()> work);
// Waits until the run that StartRun started last has ended; false on timeout.
bool WaitForRunEnd(int timeoutMs = 30000);
// Both: runs `work` as one run and waits until it has ended.
bool RunAsUserMain(std::function<void()> work, int timeoutMs = 30000);

// The popup menu this process shows on the display, or null.
HWND ShownPopupMenu();
// Waits for one to show; null when none did within the time.
HWND WaitForPopupMenu(int timeoutMs = 3000);
// Waits until none shows; false on timeout.
bool WaitForPopupMenuGone(int timeoutMs = 3000);
inline HMENU MenuOfPopup(HWND popup) { return reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)); }

// The main window's status label as it reads, without the centring spaces.
std::wstring StatusLabelText();

// Sets the calling thread's own view of the Ctrl key, as GetKeyState reads
// it there: a posted key message carries no modifier state. A window reads
// it on its own thread (the worker's or the main one).
inline void HoldControl(bool held) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = held ? 0x80 : 0;
  SetKeyboardState(keys);
}

// ---------------------------------------------------------------- isolation
// Tests that need the display's keyboard or mouse, or the clipboard, to
// themselves are in suites named *Isolated. ctest leaves them out; the
// runner tests/runners/test_isolated_win_tests.py lists them with
// --gtest_list_tests and runs them one process at a time with QOR_ISOLATED
// set (test_double_byte_bounds.py does the same for the DoubleByte* ones).
// Their SetUp begins with
//     if (!RunsIsolated()) GTEST_SKIP() << NotIsolated;
bool RunsIsolated();
inline constexpr const char* NotIsolated = "needs the display to itself: run by tests/runners/test_isolated_win_tests.py";
// Asks that runner to act on the display as a person would and returns once
// it has: "activate <title pattern>" clicks the caption of this process's
// window of that title, "xdotool <arguments>" runs xdotool. False when the
// runner could not do it (or no runner reads the request).
[[nodiscard]] bool AskTheRunner(const char* request);

class FrameworkTest : public ::testing::Test {
 protected:
  // Clears the test program: a test fills in only what it needs. Subclasses
  // that override this call it first.
  void SetUp() override;
  // Starts RunFramework on a thread of its own (that thread becomes the
  // framework's main thread) and waits until the user setup has run.
  void StartFramework();
  // Chooses Exit if the framework still runs, and waits for it to end.
  void TearDown() override;

  // Runs `work` on the framework's main thread and returns when it is done.
  void OnMainThread(const std::function<void()>& work);
  // The same, without waiting for it.
  void OnMainThreadAsync(std::function<void()> work);
  // Returns once the main thread has handled every message posted before.
  void SyncMainThread();

  void Command(int id) { PostMessageW(MainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0); }
  // Types a line into the text window that the waiting line input reads,
  // and returns once the main thread has gone on past it.
  void TypePromptAnswer(const char* line);
  // Chooses a dialogue of the main window (Image Window, Input Box, Button
  // Box), answers its prompts and waits until it has ended.
  void RunDialogue(int id, const std::vector<const char*>& answers);
  // Waits for the framework's main thread to return; false on timeout.
  bool WaitForFrameworkEnd(int timeoutMs = 10000);

  HANDLE frameworkThread = nullptr;
  std::atomic<int> exitCode{-1};
};

// A scenario runs in a child process of the test executable (for behaviour
// that ends or wrecks the process). Register it with a namespace-scope
// object: `ChildScenario s("name", [] { return RunFramework(...); });`
struct ChildScenario {
  ChildScenario(const char* name, int (*run)());
};
// Starts `name` in a child process; returns its exit code, or -1 when it did
// not end within timeoutMs (it is then killed). `elapsedMs` gets its lifetime.
int RunChildScenario(const char* name, int timeoutMs, DWORD* elapsedMs = nullptr);
// Starts `program` from the folder of the test executable, with `arguments`;
// its process handle (the caller's to close), or null.
HANDLE StartBesideTests(const wchar_t* program, const std::wstring& arguments);
