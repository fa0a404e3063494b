// Tests of the console, the logs and Window Info: the real framework with its
// log folder in a scratch folder of the test's, lines typed as the window
// receives them, and the message boxes the framework shows caught and
// answered.
#pragma once

#include "text/tests/log_files.h"
#include "text/tests/text_fixture.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>


// Points the text logs at `folder` (it ends with a backslash).
inline void UseLogFolder(const std::wstring& folder) {
  lstrcpynW(LogDirectory.wide, folder.c_str(), MAX_PATH);
  WideToAnsi(LogDirectory.wide, LogDirectory.ansi, MAX_PATH);
}

inline std::wstring LogPath(const std::wstring& folder, int index) {
  return folder + L"QORLIB" + std::to_wstring(InstanceNumber) + std::to_wstring(index) + L".LOG";
}

// A fresh folder under the temporary folder, removed with its files.
class ScratchFolder {
 public:
  ScratchFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"qor_logs_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(GetTickCount()) + L"\\";
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~ScratchFolder() {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path_ + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do DeleteFileW((path_ + found.cFileName).c_str());
      while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(path_.c_str());
  }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

// Catches the message boxes of this process while it lives: records each
// one's title and text and answers it with OK.
class MessageBoxCatcher {
 public:
  struct Box {
    std::wstring title, text;
    bool operator==(const Box&) const = default;
  };
  MessageBoxCatcher() : thread_([this] { Watch(); }) {}
  ~MessageBoxCatcher() {
    stop_ = true;
    thread_.join();
  }
  std::vector<Box> boxes() {
    std::lock_guard<std::mutex> hold(lock_);
    return boxes_;
  }
  // Waits until `count` boxes have been answered.
  bool WaitForBoxes(size_t count, int timeoutMs = 5000) {
    return WaitFor([&] { return boxes().size() >= count; }, timeoutMs);
  }

 private:
  static BOOL CALLBACK Check(HWND window, LPARAM self) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (process == GetCurrentProcessId() && lstrcmpW(className, L"#32770") == 0 && IsWindowVisible(window))
      reinterpret_cast<MessageBoxCatcher*>(self)->Answer(window);
    return TRUE;
  }
  void Answer(HWND box) {
    Box seen;
    wchar_t text[512] = {};
    GetWindowTextW(box, text, 512);
    seen.title = text;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      wchar_t name[16] = {};
      GetClassNameW(c, name, 16);
      text[0] = L'\0';
      GetWindowTextW(c, text, 512);
      if (lstrcmpiW(name, L"Static") == 0 && text[0]) seen.text = text;
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // Wait for it to go, so that it is counted once.
    WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 3000);
    std::lock_guard<std::mutex> hold(lock_);
    boxes_.push_back(seen);
  }
  void Watch() {
    while (!stop_) {
      EnumWindows(Check, reinterpret_cast<LPARAM>(this));
      Sleep(10);
    }
  }

  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::vector<Box> boxes_;
  std::thread thread_;
};

// Types `line` and Enter into a text window's waiting line input, as the
// window receives typed characters, once the input has begun there.
inline bool TypeLine(int index, const std::string& line) {
  if (!WaitFor([&] { return LineInputOwner.load() == index + 1; }, 5000)) return false;
  HWND window = UsedTextWindow(index);
  for (unsigned char c : line) PostMessageW(window, WM_CHAR, c, 0);
  PostMessageW(window, WM_CHAR, 13, 0);
  return true;
}

// Text windows whose logs go into a scratch folder.
class ConsoleTest : public TextTest {
 protected:
  void StartWithLogs() {
    StartFramework();
    OnWorker([&] { UseLogFolder(folder.path()); });
  }
  std::string Log(int index) const { return FileBytes(LogPath(folder.path(), index)); }

  ScratchFolder folder;
};
