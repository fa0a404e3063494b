// The windowless render command, shared by lenticular.exe --render and the
// native lenticular-render: each source is loaded, rendered as a run of the
// composer renders it, and written; one line per source tells what happened.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "composer/depth_picture.h"
#include "composer/options.h"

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
  // Writes the current image to the path in a format, whole or not at all:
  // "" or why it could not.
  std::function<std::string(const std::string& path, int format)> writeOutput;
  std::function<bool(const std::string& path)> isFolder;
  std::function<void(const std::string& line)> print;       // one line per written file
  std::function<void(const std::string& line)> printError;  // failures and bad usage
};

// Runs a command whose mode is Render: ExitDone when every output was
// written, ExitSomeFailed when some source failed, ExitBadUsage when the
// output's name gives no format that can be written.
int RunRenderCommand(const CommandLine& command, const RenderFiles& files);

// The format that a file name's extension asks for (".png", ".bmp", ".jpg",
// ".tif", ".gif", in any case), or -1.
int FormatOfExtension(const std::string& path);

// "<name without its extension>_lenti.png" for the last part of a path.
std::string RenderedName(const std::string& sourcePath, const char* separators);
