// The main window: its creation (which starts the worker), its keys, its
// commands and its drops. Main thread.
#include "core/app/app_win.h"

#include "core/app/main_commands_win.h"
#include "core/clock_win.h"
#include "core/commands.h"
#include "core/foreground_win.h"
#include "core/process_records_win.h"
#include "core/run_choices_win.h"
#include "core/snapping_win.h"
#include "core/app/drops_win.h"
#include "core/worker_thread_win.h"

namespace {

// The steps fall 55 pixels, then bounce: 21 up, 21 down, 6 up, 6 down. The net is 55, which must
// stay equal to DropHeight in start_up_win.cpp or the window comes to rest off its intended place.
constexpr int DropOffsets[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -6, -5, -4, -3,
                               -2, -1, 1, 2, 3, 4, 5, 6, -3, -2, -1, 1, 2, 3};

// Unsigned subtraction keeps the elapsed time right when the clock wraps. Resetting t0 makes the
// next wait count from the end of this one.
void SpinUntil(uint32_t& t0, uint32_t ms) {
  while (MillisecondClock() - t0 < ms) {
  }
  t0 = MillisecondClock();
}

// Blocks inside window creation for at least 28 * 20 + 500 = 1060 ms. The window style lacks
// WS_VISIBLE, so SWP_SHOWWINDOW in the first step is what shows it.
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
  // Set here because CreateWindowExW has not returned yet, while the worker and RunFramework both
  // go by this record.
  MainWindow = window;
  StatusLabel = CreateWindowExW(0, L"STATIC", L"Ready", WS_CHILD | WS_VISIBLE, 0, 6, 234, 20,
                                window, reinterpret_cast<HMENU>(ControlStatusLabel), AppInstance, nullptr);
  PlayDropIn(window);
  HDC dc = GetDC(window);
  ColorDepth = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(window, dc);
  // Last, so that the worker starts with the window, the label and the colour depth already
  // recorded.
  WorkerThread = CreateThread(nullptr, 0, WorkerMain, nullptr, 0, nullptr);
}

void OnMainKey(WPARAM key) {
  // With Ctrl held every other key is dropped, so Ctrl+S does not start a run.
  if (GetKeyState(VK_CONTROL) < 0) {
    if (key == 'V') PostMessageW(MainWindow, WM_COMMAND, CommandMainPaste, 0);
    if (key == 'W') PostMessageW(MainWindow, WM_COMMAND, CommandWindowInfo, 0);
    return;
  }
  switch (key) {
    case 'X':
    case VK_ESCAPE: ExitProgram(); break;
    case 'S': ChooseStart(); break;
    case 'C': ChooseStop(); break;
    default: break;
  }
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnMainWindowCreate(window); return 0;
    case WM_CLOSE: ExitProgram(); return 0;  // the close box and Alt+F4 are Exit too
    // Ends the GetMessageW loop in RunFramework, which then frees the font and menu.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_MOVE: RebuildEdgeList(); return 0;
    case WM_SIZING: KeepWindowSize(reinterpret_cast<RECT*>(lParam), window); return TRUE;
    case WM_MOVING: SnapMovingRect(reinterpret_cast<RECT*>(lParam), window); return TRUE;
    case WM_KEYDOWN: OnMainKey(wParam); return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case CommandStart: ChooseStart(); return 0;
        case CommandExit: ExitProgram(); return 0;
        case CommandStop: ChooseStop(); return 0;
        default:
          // Ids it does not know go on to DefWindowProcW.
          if (RunMainCommand(LOWORD(wParam))) return 0;
          break;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: TakeFocusAtClick(window); break;  // then the caption drag or menu bar as usual
    // Client area, caption, frame and menu bar alike; the system menu never follows.
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      TakeFocusAtClick(window);
      ShowMainPopup(window);
      return 0;
    case WM_CONTEXTMENU: return 0;
    case WM_DROPFILES: HandleDroppedFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    // Posted by RunFramework after DragAcceptFiles, since OpenStartupFiles opens nothing while
    // drops are off.
    case MessageOpenStartupFiles: OpenStartupFiles(StartupFileCount, StartupFiles); return 0;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
