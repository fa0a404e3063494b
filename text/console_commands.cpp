/*
 * Looks a typed line up in a small table by exact comparison and formats the five colour lines as
 * strings. It keeps no state and prints nothing: the caller acts on the command and does the
 * output.
 */
#include "text/console_commands.h"

#include <cstdio>
#include <cstring>

namespace {

struct CommandName {
  const char* text;
  ConsoleCommand command;
};

// Compared in this order; the first equal one is carried out.
constexpr CommandName Commands[] = {
    {"exit", ConsoleCommand::Exit},   {"start", ConsoleCommand::Start},
    {"help", ConsoleCommand::Help},   {"ver", ConsoleCommand::Version},
    {"color", ConsoleCommand::Colour},
};

std::string Format(const char* format, unsigned value) {
  // The longest line, "qor_tttc=" with eight hex digits and a line feed, takes 18 characters, so
  // it fits.
  char line[32];
  std::snprintf(line, sizeof line, format, value);
  return line;
}

}  // namespace

ConsoleCommand FindConsoleCommand(const char* line) {
  for (const CommandName& c : Commands)
    if (std::strcmp(line, c.text) == 0) return c.command;
  return ConsoleCommand::Invalid;
}

std::array<std::string, 5> ColourLines(int drawColour, int trueTypeColour, int fontColour) {
  // Unsigned to match %u and %x. 0x1205AB splits into 0x12, 0x05 and 0xAB, printed as 18, 5 and
  // 171.
  const unsigned c = static_cast<unsigned>(drawColour);
  return {Format("Red  :%3u\n", c >> 16 & 0xFF), Format("Green:%3u\n", c >> 8 & 0xFF),
          Format("Blue :%3u\n", c & 0xFF), Format("qor_tttc=%06x\n", static_cast<unsigned>(trueTypeColour)),
          Format("qor_tc=%06x\n", static_cast<unsigned>(fontColour))};
}
