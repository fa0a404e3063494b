// lenticular-render: the composer's windowless render as a native command.
//
//     lenticular-render SOURCE... -o OUT [options]      (--help for the options)
#include <cstdio>
#include <string>
#include <vector>

#include "composer/native/native_render_files.h"
#include "composer/options.h"
#include "composer/render_command.h"

int main(int argc, char** argv) {
  const char* program = "lenticular-render";
  const CommandLine command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), true);
  switch (command.mode) {
    case CommandMode::Help:
      std::fputs(UsageText(program, true).c_str(), stdout);
      return ExitDone;
    case CommandMode::Version:
      std::fputs(VersionText(program).c_str(), stdout);
      return ExitDone;
    case CommandMode::Invalid:
      std::fprintf(stderr, "%s: %s\n", program, command.error.c_str());
      return ExitBadUsage;
    default:
      return RunRenderCommand(command, NativeRenderFiles(std::vector<std::string>(argv + 1, argv + argc)));
  }
}
