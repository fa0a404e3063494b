// Lines for the one who started a windowless command. A GUI-subsystem
// program has no console of its own: its lines go to the standard output or
// error it was handed (a pipe or a file), else to its parent's console.
#include "qorlib.h"

#include <windows.h>

namespace {

HANDLE ParentConsole() {
  static HANDLE console = INVALID_HANDLE_VALUE;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (AttachConsole(ATTACH_PARENT_PROCESS))
      console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  }
  return console;
}

HANDLE Stream(bool error) {
  HANDLE h = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN) return h;
  return ParentConsole();
}

}  // namespace

void QOR_PrintConsoleLine(const char* line, int error) { QOR_PrintConsoleText((std::string(line) + "\r\n").c_str(), error); }

int QOR_ConsoleIsTerminal(int error) {
  HANDLE h = Stream(error != 0);
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) ? 1 : 0;
}

void QOR_PrintConsoleText(const char* line, int error) {
  HANDLE h = Stream(error != 0);
  if (h == INVALID_HANDLE_VALUE) return;
  const std::string text = line;
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(h, &mode)) {  // a console shows UTF-16 whatever its code page
    const std::wstring wide = QOR_WideFromUtf8(text);
    WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}
