// Holds a file open without sharing for a while, as another program that
// has it open would: hold_open_win.exe <path> <milliseconds>. Creates
// "<path>.held" once the file is open.
#include <windows.h>

#include <cwchar>
#include <cwctype>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 3) return 2;
  HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  wchar_t marker[MAX_PATH + 8];
  swprintf(marker, MAX_PATH + 8, L"%ls.held", argv[1]);
  CloseHandle(CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  Sleep(static_cast<DWORD>(wcstoul(argv[2], nullptr, 10)));
  CloseHandle(file);
  LocalFree(argv);
  return 0;
}
