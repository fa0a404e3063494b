// Process start-up, the main window and its Start, Stop and Exit commands.
#include "core/framework_win.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/main_commands_win.h"
#include "core/message_wait_win.h"
#include "core/scoped_win.h"
#include "core/status_text.h"
#include "core/subsystems_win.h"
#include "core/window_classes_win.h"
#include "qorlib.h"

HINSTANCE AppInstance;
HWND MainWindow;
HWND StatusLabel;
int InstanceNumber;
int ColorDepth;
HANDLE WorkerThread;
HFONT DrawTextFont;
DirectoryPath OpenDirectory, SaveDirectory, LogDirectory;
int StartupFileCount;
wchar_t** StartupFiles;
bool StartupFilesJoined;

void QOR_JoinStartupPictures() { StartupFilesJoined = true; }

namespace {

HMENU MenuBar;
wchar_t MainClassName[16];

constexpr int MainClientWidth = 240;
constexpr int MainClientHeight = 32;
constexpr int DropHeight = 55;  // the animation's offsets add up to this
constexpr DWORD MainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
constexpr int DropOffsets[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -6, -5, -4, -3,
                               -2, -1, 1, 2, 3, 4, 5, 6, -3, -2, -1, 1, 2, 3};

void SpinUntil(uint32_t& t0, uint32_t ms) {
  while (MillisecondClock() - t0 < ms) {
  }
  t0 = MillisecondClock();
}

void PlayDropIn(HWND window) {
  uint32_t t0 = MillisecondClock();
  for (int offset : DropOffsets) {
    RECT r;
    GetWindowRect(window, &r);
    SetWindowPos(window, nullptr, r.left, r.top + offset, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    SpinUntil(t0, 20);
  }
  SpinUntil(t0, 500);
}

void OnMainWindowCreate(HWND window) {
  MainWindow = window;
  StatusLabel = CreateWindowExW(0, L"STATIC", L"Ready", WS_CHILD | WS_VISIBLE, 0, 6, 234, 20,
                                window, reinterpret_cast<HMENU>(ControlStatusLabel), AppInstance, nullptr);
  PlayDropIn(window);
  HDC dc = GetDC(window);
  ColorDepth = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(window, dc);
  WorkerThread = CreateThread(nullptr, 0, WorkerMain, nullptr, 0, nullptr);
}

void OnMainKey(WPARAM key) {
  if (GetKeyState(VK_CONTROL) < 0) {
    if (key == 'V') PostMessageW(MainWindow, WM_COMMAND, CommandMainPaste, 0);
    if (key == 'W') PostMessageW(MainWindow, WM_COMMAND, CommandWindowInfo, 0);
    return;
  }
  switch (key) {
    case 'X':
    case VK_ESCAPE: ExitProgram(); break;
    case 'S': RequestStart(); break;
    case 'C': RequestStop(); break;
    default: break;
  }
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnMainWindowCreate(window); return 0;
    case WM_CLOSE: ExitProgram(); return 0;  // the close box and Alt+F4 are Exit too
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_MOVE: RebuildEdgeList(); return 0;
    case WM_SIZING: KeepWindowSize(reinterpret_cast<RECT*>(lParam), window); return TRUE;
    case WM_MOVING: SnapMovingRect(reinterpret_cast<RECT*>(lParam), window); return TRUE;
    case WM_KEYDOWN: OnMainKey(wParam); return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case CommandStart: RequestStart(); return 0;
        case CommandExit: ExitProgram(); return 0;
        case CommandStop: RequestStop(); return 0;
        default:
          if (RunMainCommand(LOWORD(wParam))) return 0;
          break;
      }
      break;
    // Client area, caption, frame and menu bar alike; the system menu never follows.
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN: ShowMainPopup(window); return 0;
    case WM_CONTEXTMENU: return 0;
    case WM_DROPFILES: HandleDroppedFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case MessageOpenStartupFiles: OpenStartupFiles(StartupFileCount, StartupFiles); return 0;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The first of "qorlib_mw0".."qorlib_mw9" without a window, or -1.
int TakeInstanceNumber() {
  for (int n = 0; n < 10; ++n) {
    swprintf(MainClassName, 16, L"qorlib_mw%d", n);
    if (!FindWindowW(MainClassName, nullptr)) return n;
  }
  return -1;
}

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

struct WindowClass {
  const wchar_t* name;
  WNDPROC procedure;
  UINT style;
  HBRUSH background;
};

bool RegisterClasses() {
  const WindowClass classes[] = {
      {MainClassName, MainWindowProc, CS_CLASSDC, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)},
      {ImageWindowClass, ImageWindowProc, CS_OWNDC, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))},
      {TextWindowClass, TextWindowProc, CS_OWNDC, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))},
      {InputBoxClass, InputBoxProc, CS_OWNDC | CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)},
      {ButtonBoxClass, ButtonBoxProc, CS_OWNDC | CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)},
  };
  for (const WindowClass& c : classes) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = c.style;
    wc.lpfnWndProc = c.procedure;
    wc.hInstance = AppInstance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = c.background;
    wc.lpszClassName = c.name;
    if (!RegisterClassExW(&wc)) return false;
  }
  return true;
}

// Classes live as long as the module; in-process tests start the framework
// more than once, so shut-down gives them back.
void UnregisterClasses() {
  for (const wchar_t* name : {static_cast<const wchar_t*>(MainClassName), ImageWindowClass, TextWindowClass,
                              InputBoxClass, ButtonBoxClass})
    UnregisterClassW(name, AppInstance);
}

// The five classes from registration to the end of RunFramework.
class RegisteredClasses {
 public:
  RegisteredClasses() : ok_(RegisterClasses()) {}
  ~RegisteredClasses() { UnregisterClasses(); }
  RegisteredClasses(const RegisteredClasses&) = delete;
  RegisteredClasses& operator=(const RegisteredClasses&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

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

// Ends the process at once, running nothing that could take a lock: used
// only after the worker had to be killed, since the killed thread may hold
// the heap's lock or the loader's.
[[noreturn]] void EndProcessNow(UINT code) {
  TerminateProcess(GetCurrentProcess(), code);
  for (;;) Sleep(INFINITE);
}

// Tells the worker to leave and waits up to 2000 ms for it; a worker still
// running then is killed and the process ends with `killedCode`. Meanwhile
// this thread answers only what is sent to it (the worker may be setting the
// status label, or turning drops off); posted messages wait for the main loop.
void EndWorker(UINT killedCode) {
  AskExit();
  // After the exit state, as a line input claims the keyboard before it
  // looks at it: one of the two sees the other. A waiting input returns an
  // empty line.
  LineInputOwner = 0;
  WakeBothThreads();
  CloseAllLogs();
  const uint32_t t0 = MillisecondClock();
  for (;;) {
    const uint32_t waited = MillisecondClock() - t0;
    if (waited >= 2000) break;
    HANDLE worker = WorkerThread;
    const DWORD woken = MsgWaitForMultipleObjectsEx(1, &worker, 2000 - waited, QS_SENDMESSAGE, 0);
    if (woken == WAIT_OBJECT_0) break;
    MSG sent;
    PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  if (WaitForSingleObject(WorkerThread, 0) == WAIT_TIMEOUT) {
    TerminateThread(WorkerThread, 1);
    EndProcessNow(killedCode);
  }
  MarkWorkerLeft();
  CloseHandle(WorkerThread);
  WorkerThread = nullptr;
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

// ---------------------------------------------------------------- commands

void RequestStart() {
  if (AskStart()) WakeWorker();
}

void RequestStop() {
  AskStop();
  WakeBothThreads();  // a wait ends on any Stop, inside a run or not
}

void ExitProgram() {
  if (!MainWindow || !WorkerThread) return;  // already leaving
  EndWorker(0);
  HWND window = MainWindow;
  DestroyWindow(window);
}

// ---------------------------------------------------------------- helpers

void SetStatusText(const char* text) {
  char line[StatusTextCapacity];
  FormatStatusText(text, line);
  wchar_t wide[StatusTextCapacity];
  AnsiToWide(line, wide, StatusTextCapacity);
  SetWindowTextW(StatusLabel, wide);
}

void RestoreStatusText() {
  char text[32];
  std::snprintf(text, sizeof text, "%d-bit color", ColorDepth);
  SetStatusText(text);
}

