// The command console's rules: which typed line names which command, and
// the lines that "color" prints. Platform-free; the window code acts.
#pragma once

#include <array>
#include <string>

enum class ConsoleCommand { Exit, Start, Help, Version, Colour, Invalid };

// The whole line names the command, compared exactly and case-sensitively:
// blanks around a command make it invalid, as does an empty line.
ConsoleCommand FindConsoleCommand(const char* line);

constexpr const char* ConsoleHelpText = "Command list:exit help start ver color\n";
constexpr const char* ConsoleInvalidText = "Invalid command\n";

// "Red  :%3d\n", "Green:%3d\n", "Blue :%3d\n" from `drawColour` (0xRRGGBB),
// then "qor_tttc=%06x\n" and "qor_tc=%06x\n".
std::array<std::string, 5> ColourLines(int drawColour, int trueTypeColour, int fontColour);
