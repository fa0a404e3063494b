/*
 * Provides the render command's file, terminal and process functions on Linux, gathered into one
 * RenderFiles. Source pictures are read into a buffer that is attached to the source slot, and
 * output is written from the current image's rows. Further render processes run this same
 * executable and exchange text lines with it over pipes: NativeWorker holds the starting side,
 * while takeJob and answerJob use the standard input and output that those pipes are joined to.
 */
#include "composer/native/native_render_files.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "composer/composer_state.h"
#include "composer/native/picture_files.h"
#include "qorlib.h"

namespace {

// The slot is given this buffer's address, so the pixels must stay in place while it is attached.
PicturePixels Source;

std::string LoadSource(const std::vector<std::string>& paths) {
  if (std::string why = ReadJoinedPictures(paths, Source); !why.empty()) return why;
  if (QOR_AttachImageBuffer(SourceSlot, 32, Source.width, Source.height, Source.pixels.data()) != 0) {
    Source = PicturePixels{};
    return "too large to load";
  }
  return "";
}

// Detaches first, so that the slot is not left pointing at freed pixels.
void ReleaseSource() {
  QOR_DetachImageBuffer(SourceSlot);
  Source = PicturePixels{};
}

std::string WriteCurrentImage(const std::string& path, int format, double dpi) {
  if (format != QOR_FormatPng) return "only PNG is written here";
  // Row 0 of a 32-bit image is its whole buffer: rows follow each other.
  const int slot = static_cast<int>(CurrentImage);
  const QOR_Row32 first = QOR_GetImageRow32(slot, 0);
  if (!first.pixels) return "no image to write";
  return WritePng(path, first.pixels, first.width, QOR_GetImageHeight(slot), QOR_PixelsPerMetre(dpi));
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadLine(int fd, std::string& buffered, std::string& line);

// A render process over two pipes: numbers to its standard input, answers
// from its standard output; its errors go where ours go.
class NativeWorker : public RenderWorker {
 public:
  // Returns null when a pipe or the process cannot be made, after closing whatever was opened.
  static std::unique_ptr<RenderWorker> Start(const std::vector<std::string>& arguments) {
    int toChild[2], fromChild[2];
    // Close-on-exec keeps these ends out of workers started later. A later worker holding a copy
    // of this one's input pipe would keep it open after the destructor closes it. The copies made
    // by dup2 below do stay open in the child.
    if (pipe2(toChild, O_CLOEXEC) != 0) return nullptr;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
      close(toChild[0]);
      close(toChild[1]);
      return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::vector<std::string> args = {"lenticular-render", RenderWorkerOption};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete before this and outlive
    // the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here too: while this process held the writing end of fromChild,
    // Receive would not see the end of the stream when the worker exits.
    close(toChild[0]);
    close(fromChild[1]);
    if (failed != 0) {
      close(toChild[1]);
      close(fromChild[0]);
      return nullptr;
    }
    return std::unique_ptr<RenderWorker>(new NativeWorker(pid, toChild[1], fromChild[0]));
  }

  ~NativeWorker() override {
    // Closed before the wait, because end of input is what releases a worker blocked on reading
    // its next job; waiting first could hang. The wait then reaps the process.
    close(input_);
    close(output_);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }

  bool Send(const std::string& line) override {
    const std::string text = line + "\n";
    // A pipe may take only part of the text, so writing resumes at the first byte not yet sent.
    for (size_t at = 0; at < text.size();) {
      const ssize_t n = write(input_, text.data() + at, text.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }

  bool Receive(std::string& line) override { return ReadLine(output_, buffered_, line); }

 private:
  NativeWorker(pid_t pid, int input, int output) : pid_(pid), input_(input), output_(output) {}
  pid_t pid_;
  int input_, output_;
  std::string buffered_;
};

// One line from a descriptor, its line end dropped; false at the end.
bool ReadLine(int fd, std::string& buffered, std::string& line) {
  // Bytes past the first line end stay in buffered for the next call, so each descriptor needs its
  // own buffer kept between calls. After reading "1\n2", the call returns "1" and keeps "2", which
  // is not delivered unless its line end arrives.
  for (;;) {
    if (const size_t end = buffered.find('\n'); end != std::string::npos) {
      line = buffered.substr(0, end);
      buffered.erase(0, end + 1);
      return true;
    }
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffered.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

RenderFiles NativeRenderFiles(const std::vector<std::string>& arguments) {
  RenderFiles f;
  f.program = "lenticular-render";
  f.separators = "/";
  f.separator = '/';
  f.namesIgnoreCase = false;
  f.loadSource = LoadSource;
  f.releaseSource = ReleaseSource;
  f.loadGrey = ReadGreyPicture;
  f.canWrite = [](int format) { return format == QOR_FormatPng; };
  f.writeOutput = WriteCurrentImage;
  f.isFolder = IsFolder;
  f.print = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  f.printError = [](const std::string& line) {
    std::fflush(stdout);  // after a progress line drawn on the same terminal
    std::fprintf(stderr, "%s\n", line.c_str());
  };
  f.terminal = isatty(STDOUT_FILENO) == 1;
  f.printInPlace = [](const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
  };
  if (!arguments.empty()) {
    // A render process that ends leaves its pipe closed: writing to it must
    // fail, not end this program.
    signal(SIGPIPE, SIG_IGN);
    // Captures the arguments by value, since the function may be called after the caller's vector
    // is gone.
    f.startWorker = [arguments] { return NativeWorker::Start(arguments); };
  }
  f.takeJob = [](std::string& line) {
    // Static, so that lines read ahead survive until the next call.
    static std::string buffered;
    return ReadLine(STDIN_FILENO, buffered, line);
  };
  f.answerJob = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Output to a pipe is held back by the C library until flushed, and the process waiting for
    // this answer would go on waiting.
    std::fflush(stdout);
  };
  return f;
}
