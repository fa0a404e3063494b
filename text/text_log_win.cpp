// Text logs: each text window's log file, its three states and the log
// commands of the window's menu.
//
// Output reaches a log from the worker thread, and Exit closes every log
// from the main thread while the worker may still print. One lock guards
// every log stream and state change; it is held over the file operations
// only, never across a pump, a message box or a sent message.
#include "text/text_win.h"

#include <cstdio>
#include <cwchar>
#include <mutex>

#include "core/clipboard_win.h"
#include "core/process_records_win.h"
#include "qorlib.h"

namespace {

std::mutex LogLock;

// "<LogDirectory>QORLIB<instance><index>.LOG" from the UTF-16 folder, so that
// a folder outside the ANSI code page works. False when the folder is
// missing its closing backslash (it was too long to take one) or the name
// does not fit a path.
bool LogFileName(int index, wchar_t (&name)[MAX_PATH]) {
  const wchar_t* folder = LogDirectory.wide;
  const size_t folderLength = wcsnlen(folder, MAX_PATH);
  if (folderLength == 0 || folderLength == MAX_PATH || folder[folderLength - 1] != L'\\') return false;
  wchar_t file[32];
  const int fileLength = swprintf(file, 32, L"QORLIB%d%d.LOG", InstanceNumber, index);
  if (fileLength <= 0 || folderLength + static_cast<size_t>(fileLength) >= MAX_PATH) return false;
  wmemcpy(name, folder, folderLength);
  wmemcpy(name + folderLength, file, static_cast<size_t>(fileLength) + 1);
  return true;
}

// Opens the window's log file for reading as raw bytes, or null.
FILE* OpenLogForReading(int index) {
  wchar_t name[MAX_PATH];
  return LogFileName(index, name) ? _wfopen(name, L"rb") : nullptr;
}

// The byte count of an open file, or -1.
long FileLength(FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long length = std::ftell(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return length;
}

}  // namespace

int StartLog(int index) {
  if (!IsTextWindow(index)) return 3;
  TextSlot& s = TextSlots[index];
  bool logging = false;
  {
    std::lock_guard<std::mutex> hold(LogLock);
    if (s.logState == 1) return 1;
    if (s.logState == 0) {
      // Text mode: each line feed is stored as CR LF. Replaces an older file.
      wchar_t name[MAX_PATH];
      s.logFile = LogFileName(index, name) ? _wfopen(name, L"w") : nullptr;
    }
    logging = s.logFile != nullptr;  // a paused log resumes at the file's end
    if (logging) s.logState = 1;
  }
  if (!logging) {
    MessageBoxW(nullptr, L"Can't create file for LOG!", L"Error", MB_OK);
    return 2;
  }
  return 0;
}

int StopLog(int index) {
  if (!IsTextWindow(index)) return 2;
  TextSlot& s = TextSlots[index];
  std::lock_guard<std::mutex> hold(LogLock);
  if (s.logState == 0) return 1;
  s.logState = 2;  // the file stays open
  return 0;
}

int CopyLogToClipboard(int index) {
  if (!IsTextWindow(index)) return 4;
  TextSlot& s = TextSlots[index];
  {
    // Everything logged so far reaches the file; the stream stays as it is.
    std::lock_guard<std::mutex> hold(LogLock);
    if (s.logFile) std::fflush(s.logFile);
  }
  FILE* file = OpenLogForReading(index);
  const long length = file ? FileLength(file) : -1;
  if (length < 0) {
    if (file) std::fclose(file);
    QOR_Pause("Can't open LOG file!");
    return 2;
  }
  // The text ends after the bytes actually read, should the file be shorter
  // by now.
  const int put = PutClipboardBlock(CF_TEXT, static_cast<size_t>(length) + 1, [&](void* block) {
    char* text = static_cast<char*>(block);
    text[std::fread(text, 1, static_cast<size_t>(length), file)] = '\0';
    return true;
  });
  std::fclose(file);
  switch (put) {
    case ClipboardOk: return 0;
    case ClipboardNoMemory: QOR_Pause("No enough memory (copy log)"); return 3;
    default: return 1;  // the clipboard could not be opened or did not take the text
  }
}

void LogText(int index, const char* text) {
  TextSlot& s = TextSlots[index];
  std::lock_guard<std::mutex> hold(LogLock);
  if (s.logState == 1 && s.logFile) std::fputs(text, s.logFile);
}

void LogTypedLine(int index, const char* line) {
  TextSlot& s = TextSlots[index];
  std::lock_guard<std::mutex> hold(LogLock);
  if (s.logState == 1 && s.logFile) {
    std::fputs(line, s.logFile);
    std::fputc('\n', s.logFile);
  }
}

void CloseLog(int index) {
  TextSlot& s = TextSlots[index];
  std::lock_guard<std::mutex> hold(LogLock);
  if (s.logFile) std::fclose(s.logFile);
  s.logFile = nullptr;
  s.logState = 0;
}

void CloseAllLogs() {
  for (int i = 0; i < TextSlotCount; ++i) CloseLog(i);
}
