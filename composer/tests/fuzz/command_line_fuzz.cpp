// The command line from any bytes: the first byte chooses the program
// (lenticular.exe or lenticular-render), the rest are arguments separated
// by NUL bytes. Whatever the arguments, the parser either refuses them with
// a message or gives starting values inside the ranges --help states.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "composer/control.h"
#include "composer/options.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool renderOnly = data[0] & 1;
  std::vector<std::string> args;
  std::string arg;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (size > 1) args.push_back(arg);

  const CommandLine c = ParseCommandLine(args, renderOnly);
  if (c.mode == CommandMode::Invalid) {
    Require(!c.error.empty());
    return 0;
  }
  Require(c.error.empty());
  const ComposerState& s = c.start;
  Require(std::isfinite(s.pitch) && s.pitch > 0);
  // A command that renders without windows (help and version with it) may
  // ask for a panel larger than the fields take on this (unknown, so no
  // larger) screen.
  bool rendering = renderOnly;
  for (const std::string& a : args) {
    if (a == "--") break;
    rendering = rendering || a == "--render";
  }
  Require(s.width >= 1 && s.width <= (rendering ? MaxRenderWidth : MaxWidth));
  Require(s.height >= 1 && s.height <= (rendering ? MaxRenderHeight : MaxHeight));
  Require(s.pic_num >= 1 && s.view_num >= 1);
  Require(s.gap >= 0 && s.gap <= 3 * MaxWidth && s.pos >= -3 * MaxWidth && s.pos <= 3 * MaxWidth);
  // --views is one source made of at least two files, and never comes with other pictures.
  Require(c.views.empty() || (c.views.size() >= 2 && c.pictures.empty()));
  if (c.mode == CommandMode::Render) Require((!c.pictures.empty() || !c.views.empty()) && !c.output.empty());
  if (c.mode == CommandMode::Windows) Require(c.output.empty());
  return 0;
}
