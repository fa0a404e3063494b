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

#include "core/framework_win.h"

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
// inside a framework call that pumps), and waits for it; false on timeout.
bool OnWorker(const std::function<void()>& work, int timeoutMs = 10000);
template <typename T>
T FromWorker(const std::function<T()>& read) {
  T value{};
  OnWorker([&] { value = read(); });
  return value;
}
// The client area of a window as the screen shows it: width x height
// 0x00RRGGBB pixels, top-down rows.
std::vector<uint32_t> ScreenPixels(HWND window, int width, int height);
// The child windows of a window whose class is `className` (any case), in
// z-order.
std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className);

// The bytes of a wide text in the process's ANSI code page.
std::string AnsiBytes(const std::wstring& text);

// Runs `work` as one run of the user main function (chosen by Start) and
// waits until the run has ended; false on timeout.
bool RunAsUserMain(std::function<void()> work, int timeoutMs = 30000);

class FrameworkTest : public ::testing::Test {
 protected:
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
  // Waits for the framework's main thread to return; false on timeout.
  bool WaitForFrameworkEnd(int timeoutMs = 10000);

  HANDLE frameworkThread = nullptr;
  std::atomic<int> exitCode{-1};
};

// A scenario runs in a child process of the test executable (for behaviour
// that ends or wrecks the process). Register with QOR_CHILD_SCENARIO-like
// statics: `static ChildScenario s("name", [] { return RunFramework(...); });`
struct ChildScenario {
  ChildScenario(const char* name, int (*run)());
};
// Starts `name` in a child process; returns its exit code, or -1 when it did
// not end within timeoutMs (it is then killed). `elapsedMs` gets its lifetime.
int RunChildScenario(const char* name, int timeoutMs, DWORD* elapsedMs = nullptr);
