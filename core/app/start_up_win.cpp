// Process start-up and shut-down: the records start-up fills, the window
// classes, the main window (whose creation starts the worker) and the main
// message loop. Main thread.
#include "core/app/app_win.h"

#include <shellapi.h>

#include <cstring>

#include "core/clock_win.h"
#include "core/commands.h"
#include "core/menus_win.h"
#include "core/process_records_win.h"
#include "core/scoped_win.h"
#include "core/status_label_win.h"
#include "core/text_encodings_win.h"

namespace {

HMENU MenuBar;

constexpr int MainClientWidth = 240;
constexpr int MainClientHeight = 32;
constexpr int DropHeight = 55;  // the animation's offsets add up to this
constexpr DWORD MainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

void ReadStartDirectory(DirectoryPath& d, bool trailingBackslash) {
  DWORD n = GetCurrentDirectoryW(MAX_PATH, d.wide);
  if (n == 0 || n >= MAX_PATH) {  // unreadable or too long: start empty
    d.wide[0] = L'\0';
    n = 0;
  }
  if (trailingBackslash && (n == 0 || d.wide[n - 1] != L'\\') && n + 1 < MAX_PATH) {
    d.wide[n] = L'\\';
    d.wide[n + 1] = L'\0';
  }
  WideToAnsi(d.wide, d.ansi, MAX_PATH);
}

HMENU CreateMenuBar() {
  HMENU menu = CreateMenu();
  AddMenuItem(menu, 0, 0, CommandStart, "Start(&S)");
  AddMenuItem(menu, 1, 0, CommandStop, "Stop(&C)");
  AddMenuItem(menu, 2, 0, CommandExit, "Exit(&X)");
  return menu;
}

HWND CreateMainWindow(int screenWidth, int screenHeight) {
  RECT r{0, 0, MainClientWidth, GetSystemMetrics(SM_CYMENU) + MainClientHeight};
  AdjustWindowRectEx(&r, MainStyle, FALSE, 0);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  const int x = (screenWidth - width) / 2;
  const int y = screenHeight + GetSystemMetrics(SM_CYCAPTION) - height - DropHeight;
  return CreateWindowExW(0, MainClassName, L"QORLIB", MainStyle, x, y, width, height, nullptr,
                         MenuBar, AppInstance, nullptr);
}

// Standard error, where the process has one (a GUI program started from a
// console or a script with its output redirected).
void ReportToStandardError(const char* text) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (!err || err == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(err, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

// Start-up could not make the main window (under Wine, for one, when there
// is no X display): undoes what it made so far and ends with exit code 1.
// The window classes and GDI+ are given back by their owners in RunFramework.
int AbandonStartUp() {
  if (WorkerThread) EndWorker(1);  // the creation handler ran
  MainWindow = nullptr;
  StatusLabel = nullptr;
  if (DrawTextFont) DeleteObject(DrawTextFont);
  DrawTextFont = nullptr;
  if (MenuBar && IsMenu(MenuBar)) DestroyMenu(MenuBar);
  MenuBar = nullptr;
  ReportToStandardError("QORLIB: the main window could not be created (is there a display?)\n");
  return 1;
}

}  // namespace

int RunFramework(HINSTANCE instance, int fileCount, wchar_t** files) {
  AppInstance = instance;
  StartupFileCount = fileCount;
  StartupFiles = files;
  ResetProcessState();

  InstanceNumber = TakeInstanceNumber();
  if (InstanceNumber < 0) {
    MessageBoxW(nullptr, L"Over instance limit!", L"QORLIB", MB_OK);
    return 1;
  }

  const ScopedGdiplus gdiplus;  // a failure shows later, in the picture files
  StartMillisecondClock();
  ReadStartDirectory(OpenDirectory, false);
  ReadStartDirectory(SaveDirectory, false);
  ReadStartDirectory(LogDirectory, true);

  const RegisteredClasses classes;
  if (!classes.ok()) return 1;
  const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
  MenuBar = CreateMenuBar();
  // Made before the main window, whose creation starts the worker: the user
  // setup may draw text at once.
  DrawTextFont = CreateFontW(16, 8, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF");
  if (!CreateMainWindow(screenWidth, screenHeight)) return AbandonStartUp();  // else the worker runs

  RestoreStatusText();
  DragAcceptFiles(MainWindow, TRUE);
  UpdateWindow(MainWindow);

  if (StartupFileCount > 0) PostMessageW(MainWindow, MessageOpenStartupFiles, 0, 0);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

  DeleteObject(DrawTextFont);
  DrawTextFont = nullptr;
  if (MenuBar && IsMenu(MenuBar)) DestroyMenu(MenuBar);
  MenuBar = nullptr;
  MainWindow = nullptr;
  return 0;  // the classes, then GDI+, are given back on the way out
}
