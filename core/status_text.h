#pragma once
#include <cstddef>

// The status label's text: 18 - length/2 leading spaces (none when that is
// negative), then the text, cut so that the whole fits in 63 bytes.
constexpr std::size_t StatusTextCapacity = 64;
void FormatStatusText(const char* text, char (&out)[StatusTextCapacity]);
