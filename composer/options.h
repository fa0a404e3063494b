// The composer's command line: the starting values of its parameters, the
// pictures to open, and the windowless render. Platform-free: arguments are
// UTF-8 strings without the program name.
#pragma once

#include <string>
#include <vector>

#include "composer/composer_state.h"
#include "composer/depth_views.h"

enum class CommandMode {
  Windows,  // start the composer's windows with the pictures open
  Render,   // render the sources without windows
  Help,     // print the usage
  Version,  // print the version
  Invalid,  // print `error`, exit with ExitBadUsage
};

constexpr int ExitDone = 0;       // everything asked for was done
constexpr int ExitSomeFailed = 1; // some sources could not be rendered or written
constexpr int ExitBadUsage = 2;   // unknown option or value out of range

// The largest print a render without windows makes with the any-slant
// renderer, which needs no working image.
constexpr int MaxPrintSize = 16384;

// --pitch-test: one band per pitch, from `from` to `to` in steps of `step`.
struct PitchTest {
  double from = 0, to = 0, step = 0;
  int Bands() const;  // 0 when none was asked for
};

struct CommandLine {
  CommandMode mode = CommandMode::Windows;
  ComposerState start;                // the defaults, changed by the options
  std::vector<std::string> pictures;  // opened at start, or the sources to render
  std::vector<std::string> views;     // --views: files joined side by side into one source
  DepthSettings depth;                // --depth, --rgbd: views made from one picture and its depth
  std::string output;                 // -o: a file, or a folder for several sources
  int jobs = 0;                       // -j: sources rendered at once; 0 the processor count
  bool renderWorker = false;          // renders the sources a batch hands it (RenderWorkerOption)
  std::string error;                  // names the option and what it accepts
  PitchTest pitchTest;                // --pitch-test, rendered instead of sources
};

// The option, never shown in --help, that a batch of -j N starts its render
// processes with: the process renders the sources whose numbers it reads.
constexpr const char* RenderWorkerOption = "--render-worker";
constexpr int MostJobs = 64;

// renderOnly: the command renders and has no windows (lenticular-render):
// plain arguments are sources, and --render may be left out. The windows'
// Width and Height limits grow to the screen's size where it is larger than
// theirs; a render accepts up to MaxRenderWidth x MaxRenderHeight.
CommandLine ParseCommandLine(const std::vector<std::string>& args, bool renderOnly, int screenWidth = 0,
                             int screenHeight = 0);

// The --help text for a program name; renderOnly as for the parser.
std::string UsageText(const char* program, bool renderOnly);

// "NAME VERSION\n".
std::string VersionText(const char* program);

// The values the composer's set-up starts from: the defaults, unless the
// command line changed them (before the worker thread starts).
extern ComposerState ComposerStart;
