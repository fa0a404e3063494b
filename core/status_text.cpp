/*
 * Centres a text around column 18 by padding it with spaces, cutting what doesn't fit the buffer.
 */
#include "core/status_text.h"

#include <cstring>

void FormatStatusText(const char* text, char (&out)[StatusTextCapacity]) {
  const std::size_t limit = StatusTextCapacity - 1;
  std::memset(out, ' ', limit);
  out[limit] = '\0';
  const std::size_t length = std::strlen(text);
  // "Ready" has 5 characters, so it starts at 18 - 2 = 16.
  const long column = 18 - static_cast<long>(length) / 2;
  const std::size_t c = column > 0 ? static_cast<std::size_t>(column) : 0;
  const std::size_t n = length < limit - c ? length : limit - c;
  std::memcpy(out + c, text, n);
  out[c + n] = '\0';
}
