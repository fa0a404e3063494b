// The windowless render command, shared by lenticular.exe --render and the
// native lenticular-render: each source is loaded, rendered as a run of the
// composer renders it, and written; one line per source tells what happened.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "composer/depth_picture.h"
#include "composer/options.h"

// A process of the same program, started with RenderWorkerOption and the
// same arguments, that renders the sources whose numbers it is sent. Ending
// the object closes its input and waits for it to end.
class RenderWorker {
 public:
  virtual ~RenderWorker() = default;
  // One line each way, without its line end; false once the process is gone.
  virtual bool Send(const std::string& line) = 0;
  virtual bool Receive(std::string& line) = 0;
};

// What differs between the two programs: how pictures are read and written
// and where the lines go. Paths are UTF-8.
struct RenderFiles {
  const char* program;     // the name that begins error lines
  const char* separators;  // characters that end a folder in a path
  char separator;          // the one put between a folder and a name
  bool namesIgnoreCase;    // whether "A.png" and "a.png" name one file
  // Reads a picture into slot 0 as a 32-bit image, or several joined side by
  // side (--views): "" or why it could not (naming the file, of several).
  std::function<std::string(const std::vector<std::string>& paths)> loadSource;
  std::function<void()> releaseSource;
  // Reads a depth map as grey levels: "" or why not.
  std::function<std::string(const std::string& path, GreyPicture& grey)> loadGrey;
  // Whether a format (ImageFormat) can be written here.
  std::function<bool(int format)> canWrite;
  // Writes the current image to the path in a format, whole or not at all,
  // with a resolution in dots per inch where one is above 0: "" or why it
  // could not.
  std::function<std::string(const std::string& path, int format, double dpi)> writeOutput;
  std::function<bool(const std::string& path)> isFolder;
  std::function<void(const std::string& line)> print;       // one line per written file
  std::function<void(const std::string& line)> printError;  // failures and bad usage
  // Whether print's lines go to a terminal: a batch then shows one progress
  // line instead, redrawn in place with printInPlace (no line end added).
  bool terminal = false;
  std::function<void(const std::string& text)> printInPlace;
  // Batches of -j N: a new render process, or null when none can be started
  // (the batch is then rendered here, one source after another).
  std::function<std::unique_ptr<RenderWorker>()> startWorker;
  // In a render process: the next line from the batch (false at its end),
  // and the answer to it.
  std::function<bool(std::string& line)> takeJob;
  std::function<void(const std::string& line)> answerJob;
};

// Runs a command whose mode is Render: ExitDone when every output was
// written, ExitSomeFailed when some source failed, ExitBadUsage when the
// output's name gives no format that can be written. With -j N (default the
// processor count) up to N render processes render the sources at once; the
// lines come in the sources' order whatever the order they finish in.
int RunRenderCommand(const CommandLine& command, const RenderFiles& files);

// One source of a command and the file it goes to.
struct RenderJob {
  std::string name;                // as the lines name it
  std::vector<std::string> files;  // the picture, or the views joined into it
  std::string target;
  std::string key;                 // the target as the file system compares names
};

// Renders one source and writes it: "" or why not.
std::string RenderSource(const CommandLine& command, const RenderFiles& files, const RenderJob& job, int format);

// The format that a file name's extension asks for (".png", ".bmp", ".jpg",
// ".tif", ".gif", in any case), or -1.
int FormatOfExtension(const std::string& path);

// "<name without its extension>_lenti.png" for the last part of a path.
std::string RenderedName(const std::string& sourcePath, const char* separators);
