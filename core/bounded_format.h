// printf-style formatting into a fixed buffer, for the framework's own
// Printf calls.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats into `out` (`size` bytes, at least 1): the result is always
// terminated, longer output is cut at `size` - 1 bytes, and a format the C
// library refuses gives "". Returns true when the output was cut.
bool FormatBounded(char* out, std::size_t size, const char* format, std::va_list args)
    __attribute__((format(printf, 3, 0)));
