// QOR_SetForeground: a user program brings the main window forward.
#include "core/framework_win.h"

#include "qorlib.h"

int QOR_SetForeground(int window) {
  HWND main = MainWindow;
  if (window != QORMAINWINDOW || !main) return 1;
  SetForegroundWindow(main);
  return 0;
}
