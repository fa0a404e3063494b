// Lines for the one who started a windowless command. A GUI-subsystem
// program has no console of its own: its lines go to the standard output or
// error it was handed (a pipe or a file), else to its parent's console.
#pragma once

#include <string>

// UTF-8 text, one line; the line ending is added.
void PrintLine(const std::string& line, bool error);

// UTF-8 and UTF-16, for paths and arguments (invalid input gives "").
std::string Utf8FromWide(const wchar_t* text);
std::wstring WideFromUtf8(const std::string& text);
