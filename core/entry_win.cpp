// The process entry: the pictures named on the command line open as if they
// had been dropped onto the main window. There are no options.
#include "core/framework_win.h"

#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const int files = arguments && count > 1 ? count - 1 : 0;
  const int code = RunFramework(instance, files, arguments ? arguments + 1 : nullptr);
  LocalFree(arguments);
  return code;
}
