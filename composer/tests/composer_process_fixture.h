// The real lenticular.exe as a child process, its windows found and read as
// another program would. It is ended through Exit when the test is done.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/commands.h"
#include "core/scoped_win.h"
#include "core/tests/framework_fixture.h"

struct ComposerWindows {
  HWND main = nullptr, buttons = nullptr, inputs = nullptr, text = nullptr;
  HWND pause = nullptr, image = nullptr;  // visible ones only
};

class ComposerProcess {
 public:
  ComposerProcess() = default;
  ComposerProcess(const ComposerProcess&) = delete;
  ComposerProcess& operator=(const ComposerProcess&) = delete;
  ~ComposerProcess() { End(); }

  // Starts lenticular.exe from beside the test executable, with the
  // arguments given; true once its main window is there.
  bool Start(const std::wstring& arguments = L"") {
    HANDLE process = StartBesideTests(L"lenticular.exe", arguments);
    if (!process) return false;
    process_.reset(process);
    id_ = GetProcessId(process);
    return Poll([&] { return found.main != nullptr; });
  }

  // Finds the process's windows afresh until `condition` holds; false when
  // timeoutMs passes first.
  bool Poll(const std::function<bool()>& condition, int timeoutMs = 20000) {
    return WaitFor([&] {
      found = ComposerWindows{};
      EnumWindows(Collect, reinterpret_cast<LPARAM>(this));
      return condition();
    }, timeoutMs);
  }

  // Chooses Exit; terminates the process when it has not ended 10 s later.
  void End() {
    if (!process_) return;
    if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT && found.main)
      PostMessageW(found.main, WM_COMMAND, CommandExit, 0);
    if (WaitForSingleObject(process_.get(), 10000) != WAIT_OBJECT_0) TerminateProcess(process_.get(), 9);
    process_.reset();
  }

  ComposerWindows found;

 private:
  static BOOL CALLBACK Collect(HWND w, LPARAM self) {
    auto* p = reinterpret_cast<ComposerProcess*>(self);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process != p->id_) return TRUE;
    wchar_t cls[32] = {}, title[64] = {};
    GetClassNameW(w, cls, 32);
    GetWindowTextW(w, title, 64);
    const std::wstring c = cls;
    ComposerWindows& f = p->found;
    if (c.rfind(L"qorlib_mw", 0) == 0) f.main = w;
    if (c == L"qor_bb") f.buttons = w;
    if (c == L"qor_ib") f.inputs = w;
    if (c == L"qor_twi") f.text = w;
    if (!IsWindowVisible(w)) return TRUE;
    if (c == L"#32770" && std::wstring(title) == L"Pause") f.pause = w;
    if (c == L"qor_iw") f.image = w;
    return TRUE;
  }

  ScopedHandle process_;
  DWORD id_ = 0;
};

// A window's text, asked of the process that owns it (as for any control of
// another program).
inline std::wstring WindowTextOf(HWND w) {
  wchar_t text[256] = {};
  DWORD_PTR n = 0;
  SendMessageTimeoutW(w, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 3000, &n);
  return text;
}
