// The window classes of the framework, each with its window procedure. Main
// thread, at start-up and shut-down.
#include <cwchar>

#include "boxes/boxes_win.h"
#include "core/app/app_win.h"
#include "core/process_records_win.h"
#include "core/window_classes_win.h"
#include "image/image_window_win.h"
#include "text/text_win.h"

wchar_t MainClassName[16];

// The first of "qorlib_mw0".."qorlib_mw9" without a window, or -1.
int TakeInstanceNumber() {
  for (int n = 0; n < 10; ++n) {
    swprintf(MainClassName, 16, L"qorlib_mw%d", n);
    if (!FindWindowW(MainClassName, nullptr)) return n;
  }
  return -1;
}

namespace {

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

}  // namespace

RegisteredClasses::RegisteredClasses() : ok_(RegisterClasses()) {}
RegisteredClasses::~RegisteredClasses() { UnregisterClasses(); }
