// The process entry: the user program looks at the command line first; the
// pictures it leaves open as if they had been dropped onto the main window.
#include "core/app/app_win.h"

#include <shellapi.h>

#include "qorlib.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  int files = arguments && count > 1 ? count - 1 : 0;
  wchar_t** first = arguments ? arguments + 1 : nullptr;
  int code = UserCommandLine(files, first, &files);
  if (code == -1) code = RunFramework(instance, files, first);
  LocalFree(arguments);
  return code;
}
