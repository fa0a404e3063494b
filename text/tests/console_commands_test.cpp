/*
 * Checks the console's platform-free rules without any window: which lines count as commands, and
 * the exact text of the five colour lines.
 */
#include "text/console_commands.h"

#include <gtest/gtest.h>

namespace {

// Besides each valid word, the table holds near misses: other case, blanks on either side, a
// cut-off word and longer words that begin with a command, which a prefix comparison would let
// through.
TEST(ConsoleCommands, OnlyTheExactLowerCaseWordsAreCommands) {
  const struct {
    const char* line;
    ConsoleCommand command;
  } cases[] = {
      {"exit", ConsoleCommand::Exit},     {"start", ConsoleCommand::Start},
      {"help", ConsoleCommand::Help},     {"ver", ConsoleCommand::Version},
      {"color", ConsoleCommand::Colour},  {"Exit", ConsoleCommand::Invalid},
      {" exit", ConsoleCommand::Invalid}, {"exit ", ConsoleCommand::Invalid},
      {"", ConsoleCommand::Invalid},      {"colour", ConsoleCommand::Invalid},
      {"exi", ConsoleCommand::Invalid},   {"version", ConsoleCommand::Invalid},
  };
  // The quotes in the failure message make blanks and the empty line visible.
  for (const auto& c : cases) EXPECT_EQ(FindConsoleCommand(c.line), c.command) << '"' << c.line << '"';
}

TEST(ConsoleCommands, ColourLinesSplitTheDrawingColourAndShowTheTextColoursInHex) {
  const std::array<std::string, 5> startUp = {"Red  :255\n", "Green:255\n", "Blue :255\n",
                                              "qor_tttc=ffffff\n", "qor_tc=000000\n"};
  EXPECT_EQ(ColourLines(0xFFFFFF, 0xFFFFFF, 0), startUp);
  // Three different colours show a mixed-up argument, and small parts show the padding: 5 is
  // filled with blanks to three places, 0x0A141E keeps its leading zero.
  const std::array<std::string, 5> mixed = {"Red  : 18\n", "Green:  5\n", "Blue :171\n",
                                            "qor_tttc=0a141e\n", "qor_tc=00ff00\n"};
  EXPECT_EQ(ColourLines(0x1205AB, 0x0A141E, 0x00FF00), mixed);
}

}  // namespace
