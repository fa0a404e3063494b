// The open and save dialogs of the worker, found and answered through their
// real controls.
#pragma once

#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <string>

#include "core/tests/framework_fixture.h"

namespace dialog_fixture {

// A dialog of this process with that title (other test processes share the
// display), or null.
inline HWND FindDialog(const wchar_t* title) {
  for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", title); w; w = FindWindowExW(nullptr, w, L"#32770", title)) {
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process == GetCurrentProcessId()) return w;
  }
  return nullptr;
}

// The same after waiting for it to open; null when it never did.
inline HWND WaitForDialog(const wchar_t* title) {
  HWND dialog = nullptr;
  WaitFor([&] { return (dialog = FindDialog(title)) != nullptr; });
  return dialog;
}

// The file-name box: an edit control in the older layout, a combo box's edit in the newer.
inline HWND FileNameBox(HWND dialog) {
  HWND box = GetDlgItem(dialog, edt1);
  if (!box || !IsWindowVisible(box)) box = GetDlgItem(dialog, cmb13);
  return box;
}

// Types a name into the file-name box and chooses OK.
inline void Answer(HWND dialog, const std::wstring& name) {
  SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

}  // namespace dialog_fixture
