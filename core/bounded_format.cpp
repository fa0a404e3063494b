/*
 * Formats through vsnprintf, whose untruncated length reveals a cut: 8 characters into size 8 lose
 * one.
 */
#include "core/bounded_format.h"

#include <cstdio>

bool FormatBounded(char* out, std::size_t size, const char* format, std::va_list args) {
  const int n = std::vsnprintf(out, size, format, args);
  out[size - 1] = '\0';
  if (n < 0) out[0] = '\0';
  return n >= 0 && static_cast<std::size_t>(n) >= size;
}
