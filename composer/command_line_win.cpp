// The composer's command line on Windows: starting values for its windows,
// or the windowless render, whose lines go to the console that started it.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "composer/depth_scene.h"
#include "composer/options.h"
#include "composer/program_win.h"
#include "composer/render_command.h"
#include "qorlib.h"

namespace {

constexpr const char* Program = "lenticular";

std::wstring FullPath(const std::string& path) {
  const std::wstring wide = QOR_WideFromUtf8(path);
  wchar_t full[MAX_PATH];
  const DWORD n = GetFullPathNameW(wide.c_str(), MAX_PATH, full, nullptr);
  return n == 0 || n >= MAX_PATH ? std::wstring() : std::wstring(full);
}

// Why one file cannot be a source, or "".
std::string UnreadableFile(const std::wstring& full) {
  const DWORD attributes = full.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return "cannot read: No such file or directory";
  int width = 0, height = 0;
  if (QOR_ReadPictureSizeW(full.c_str(), &width, &height) != 0) return "not a picture";
  return "";
}

// The loader of dropped pictures: a 32-bit image of the picture's size
// with the picture (or the views, side by side) drawn into it.
std::string LoadSource(const std::vector<std::string>& paths) {
  std::vector<std::wstring> full;
  std::vector<const wchar_t*> names;
  for (const std::string& path : paths) {
    full.push_back(FullPath(path));
    if (full.back().empty() || GetFileAttributesW(full.back().c_str()) == INVALID_FILE_ATTRIBUTES)
      return (paths.size() == 1 ? "" : path + ": ") + "cannot read: No such file or directory";
  }
  for (const std::wstring& f : full) names.push_back(f.c_str());
  switch (QOR_LoadWindowlessPicturesW(SourceSlot, names.data(), static_cast<int>(names.size()))) {
    case 0: return "";
    case 1: break;
    default: return "too large to load";
  }
  if (paths.size() == 1) return "not a picture";
  // Which view it was, or views that are each a picture but too large joined.
  for (size_t i = 0; i < paths.size(); ++i)
    if (std::string why = UnreadableFile(full[i]); !why.empty()) return paths[i] + ": " + why;
  return "too large to load";
}

// A depth map through GDI+, drawn into a 32-bit image as any picture is:
// GDI+ gives 8 bits a channel, so a 16-bit map counts by its upper byte.
constexpr int DepthSlot = 3;
std::string LoadGrey(const std::string& path, GreyPicture& grey) {
  const std::wstring full = FullPath(path);
  if (std::string why = UnreadableFile(full); !why.empty()) return why;
  int width = 0, height = 0;
  if (QOR_ReadPictureSizeW(full.c_str(), &width, &height) != 0) return "not a picture";
  if (QOR_CreateWindowlessImage(DepthSlot, width, height) != 0) return "too large to load";
  // A windowless image's rows follow one another.
  std::string why = QOR_LoadImageW(full.c_str(), 0, 0) != 0 ? "not a picture"
                    : !GreyFromColour(QOR_GetImageRow32(DepthSlot, 0).pixels, width, height, grey) ? "too large to load"
                                                                                                    : "";
  QOR_DestroyWindowlessImage(DepthSlot);
  return why;
}

std::string ErrorText(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED: return "Permission denied";
    case ERROR_WRITE_PROTECT: return "Read-only file system";
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return "No space left on device";
    case ERROR_PATH_NOT_FOUND: return "the folder does not exist";
    default: return "the file could not be written";
  }
}

std::string WriteOutput(const std::string& path, int format, double dpi) {
  wchar_t full[MAX_PATH];
  wchar_t* namePart = nullptr;
  const std::wstring wide = QOR_WideFromUtf8(path);
  const DWORD n = GetFullPathNameW(wide.c_str(), MAX_PATH, full, &namePart);
  if (n == 0 || n >= MAX_PATH || !namePart) return "the name is too long";
  // The save tells only that it failed: the folder is asked first for a new
  // file, which is gone again when its handle closes.
  const std::wstring probe = std::wstring(full, static_cast<size_t>(namePart - full)) + L"~qor" +
                             std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount()) + L".tmp";
  HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return ErrorText(GetLastError());
  CloseHandle(h);
  const int width = QOR_GetImageWidth(CurrentImage), height = QOR_GetImageHeight(CurrentImage);
  if (QOR_SaveImageAtW(format, full, width, height, dpi) == 0) return "";
  // A large print's encoder needs memory beside the picture's own, which a
  // 32-bit process may not find.
  const long long own = 4LL * width * height >> 20;
  if (own >= 256)
    return "the file could not be written: encoding a " + std::to_string(width) + "x" + std::to_string(height) +
           " picture (" + std::to_string(own) + " MiB) needs memory beside it that this 32-bit program did not find";
  return "the file could not be written";
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(QOR_WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void PrintLines(const std::string& text) {
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    QOR_PrintConsoleLine(text.substr(start, end - start).c_str(), 0);
    start = end + 1;
  }
}

// The command line after the program's name, as Windows splits it off.
std::wstring ArgumentsText() {
  const wchar_t* line = GetCommandLineW();
  if (*line == L'"') {
    ++line;
    while (*line && *line != L'"') ++line;
    if (*line) ++line;
  } else {
    while (*line && *line != L' ' && *line != L'\t') ++line;
  }
  return line;
}

// One line from a handle, its line end dropped; false at the end.
bool ReadLine(HANDLE from, std::string& buffered, std::string& line) {
  for (;;) {
    if (const size_t end = buffered.find('\n'); end != std::string::npos) {
      line = buffered.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      buffered.erase(0, end + 1);
      return true;
    }
    char chunk[4096];
    DWORD got = 0;
    if (!ReadFile(from, chunk, sizeof chunk, &got, nullptr) || got == 0) return false;
    buffered.append(chunk, got);
  }
}

bool WriteLine(HANDLE to, const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  return WriteFile(to, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

// A render process: this program again, with RenderWorkerOption before the
// same arguments, over two pipes (numbers in, answers out).
class WindowsWorker : public RenderWorker {
 public:
  static std::unique_ptr<RenderWorker> Start() {
    wchar_t program[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    // Our ends of the pipes are never inheritable; the child's are, and are
    // named to CreateProcess as the only handles this one process inherits,
    // so that processes started at once on several threads get no other's
    // pipe (one holding another's would keep that one's end from closing).
    HANDLE childInput = nullptr, input = nullptr, output = nullptr, childOutput = nullptr;
    if (!CreatePipe(&childInput, &input, nullptr, 0)) return nullptr;
    if (!CreatePipe(&output, &childOutput, nullptr, 0)) {
      CloseHandle(childInput);
      CloseHandle(input);
      return nullptr;
    }
    HANDLE given[3] = {childInput, childOutput, nullptr};
    DWORD count = 2;
    // Its errors go where ours go, through a copy it can inherit.
    const HANDLE ours = GetStdHandle(STD_ERROR_HANDLE);
    if (ours && ours != INVALID_HANDLE_VALUE &&
        DuplicateHandle(GetCurrentProcess(), ours, GetCurrentProcess(), &given[2], 0, TRUE, DUPLICATE_SAME_ACCESS))
      count = 3;
    SetHandleInformation(childInput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SetHandleInformation(childOutput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = childInput;
    startup.StartupInfo.hStdOutput = childOutput;
    startup.StartupInfo.hStdError = given[2];
    SIZE_T listBytes = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listBytes);
    std::vector<uint8_t> list(listBytes);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    const bool listed = listBytes > 0 && InitializeProcThreadAttributeList(attributes, 1, 0, &listBytes) &&
                        UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, given,
                                                  count * sizeof(HANDLE), nullptr, nullptr);
    if (listed) startup.lpAttributeList = attributes;
    std::wstring line = L"\"" + std::wstring(program) + L"\" " + QOR_WideFromUtf8(RenderWorkerOption) + ArgumentsText();
    PROCESS_INFORMATION started{};
    bool ok = false;
    {
      // Without a list, every inheritable handle goes: one start at a time.
      static std::mutex unlisted;
      std::unique_lock<std::mutex> hold(unlisted, std::defer_lock);
      if (!listed) hold.lock();
      ok = CreateProcessW(program, line.data(), nullptr, nullptr, TRUE, listed ? EXTENDED_STARTUPINFO_PRESENT : 0,
                          nullptr, nullptr, &startup.StartupInfo, &started);
    }
    if (listed) DeleteProcThreadAttributeList(attributes);
    CloseHandle(childInput);
    CloseHandle(childOutput);
    if (count == 3) CloseHandle(given[2]);
    if (!ok) {
      CloseHandle(input);
      CloseHandle(output);
      return nullptr;
    }
    CloseHandle(started.hThread);
    return std::unique_ptr<RenderWorker>(new WindowsWorker(started.hProcess, input, output));
  }

  ~WindowsWorker() override {
    CloseHandle(input_);  // the end of the numbers: the process ends
    CloseHandle(output_);
    if (WaitForSingleObject(process_, 30000) != WAIT_OBJECT_0) TerminateProcess(process_, ExitSomeFailed);
    CloseHandle(process_);
  }

  bool Send(const std::string& line) override { return WriteLine(input_, line); }
  bool Receive(std::string& line) override { return ReadLine(output_, buffered_, line); }

 private:
  WindowsWorker(HANDLE process, HANDLE input, HANDLE output) : process_(process), input_(input), output_(output) {}
  HANDLE process_, input_, output_;
  std::string buffered_;
};

RenderFiles WindowsFiles() {
  RenderFiles files;
  files.program = Program;
  files.separators = "\\/:";
  files.separator = '\\';
  files.namesIgnoreCase = true;
  files.loadSource = LoadSource;
  files.releaseSource = [] { QOR_DestroyWindowlessImage(SourceSlot); };
  files.loadGrey = LoadGrey;
  files.canWrite = [](int format) { return QOR_ImageFormatExtension(format) != nullptr; };
  files.writeOutput = WriteOutput;
  files.isFolder = IsFolder;
  files.print = [](const std::string& line) { QOR_PrintConsoleLine(line.c_str(), 0); };
  files.printError = [](const std::string& line) { QOR_PrintConsoleLine(line.c_str(), 1); };
  files.terminal = QOR_ConsoleIsTerminal(0) == 1;
  files.printInPlace = [](const std::string& text) { QOR_PrintConsoleText(text.c_str(), 0); };
  files.startWorker = [] { return WindowsWorker::Start(); };
  files.takeJob = [](std::string& line) {
    static std::string buffered;
    return ReadLine(GetStdHandle(STD_INPUT_HANDLE), buffered, line);
  };
  files.answerJob = [](const std::string& line) { WriteLine(GetStdHandle(STD_OUTPUT_HANDLE), line); };
  return files;
}

int Render(const CommandLine& command) {
  if (QOR_BeginWindowless() != 0) {
    QOR_PrintConsoleLine((std::string(Program) + ": GDI+ did not start").c_str(), 1);
    return ExitSomeFailed;
  }
  const int result = RunRenderCommand(command, WindowsFiles());
  QOR_EndWindowless();
  return result;
}

}  // namespace

int ReadComposerCommandLine(int count, wchar_t** arguments, int* pictures) {
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(QOR_Utf8FromWide(arguments[i]));
  // The fields grow to the whole desktop's size, all monitors together.
  const CommandLine command =
      ParseCommandLine(args, false, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
  switch (command.mode) {
    case CommandMode::Help:
      PrintLines(UsageText(Program, false));
      return ExitDone;
    case CommandMode::Version:
      PrintLines(VersionText(Program));
      return ExitDone;
    case CommandMode::Invalid:
      QOR_PrintConsoleLine((std::string(Program) + ": " + command.error).c_str(), 1);
      return ExitBadUsage;
    case CommandMode::Render:
      return Render(command);
    case CommandMode::Windows:
      break;
  }
  ComposerStart = command.start;
  if (command.depth.Used()) {
    // The views are made before any window opens; the set-up shows them as
    // the source picture. A file that cannot be used ends the start.
    if (QOR_BeginWindowless() != 0) return ExitSomeFailed;
    const std::string& picture = command.pictures[0];
    std::string why = LoadDepthScene(command.depth, command.start.pic_num, picture, WindowsFiles(), StartDepth);
    QOR_EndWindowless();
    if (!why.empty()) {
      QOR_PrintConsoleLine((std::string(Program) + ": " + picture + ": " + why).c_str(), 1);
      return ExitSomeFailed;
    }
    *pictures = 0;
    return -1;
  }
  if (!command.views.empty()) {
    // The views open as one picture, as if it had been dropped; a view that
    // cannot be read ends the start, naming it, before any window opens.
    if (QOR_BeginWindowless() != 0) return ExitSomeFailed;
    for (const std::string& view : command.views)
      if (std::string why = UnreadableFile(FullPath(view)); !why.empty()) {
        QOR_PrintConsoleLine((std::string(Program) + ": " + view + ": " + why).c_str(), 1);
        QOR_EndWindowless();
        return ExitSomeFailed;
      }
    QOR_EndWindowless();
    QOR_JoinStartupPictures();
  }
  // The pictures (or the views), in their order, at the front: each is the
  // next argument that reads as it (a value equal to a picture's name names
  // the same file).
  const std::vector<std::string>& opened = command.views.empty() ? command.pictures : command.views;
  int kept = 0;
  size_t next = 0;
  for (int i = 0; i < count && next < opened.size(); ++i)
    if (args[i] == opened[next]) {
      arguments[kept++] = arguments[i];
      ++next;
    }
  *pictures = kept;
  return -1;
}
