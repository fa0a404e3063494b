// Reading what the text windows log: a file's bytes, and what text window 0
// logs while a piece of a test runs.
#pragma once

#include "core/tests/framework_fixture.h"

#include <cstdio>
#include <functional>
#include <string>

#include "text/text_win.h"

// The bytes of a file, or "<missing>".
inline std::string FileBytes(const std::wstring& path) {
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return "<missing>";
  std::string bytes;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  std::fclose(f);
  return bytes;
}

// What text window 0 logs while `work` runs on the test's thread: its log
// goes to a scratch file meanwhile, and the file's bytes come back ("" when
// the file could not be made). The log gets the ANSI text as printed, after
// any cut, so this reads output exactly.
inline std::string LoggedByTextWindow0(const std::function<void()>& work) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path = std::wstring(temp) + L"qor_window0_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  bool opened = false;
  OnWorker([&] {
    TextSlots[0].logFile = _wfopen(path.c_str(), L"wb");
    opened = TextSlots[0].logFile != nullptr;
    TextSlots[0].logState = opened ? 1 : 0;
  });
  if (!opened) return "";
  work();
  OnWorker([] { CloseLog(0); });
  std::string bytes = FileBytes(path);
  DeleteFileW(path.c_str());
  return bytes;
}
