/*
 * Formats texts from empty to far too long into one small buffer and checks that FormatBounded
 * keeps what fits and returns true just when it cut.
 */
#include "core/bounded_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

__attribute__((format(printf, 3, 4))) bool Format(char* out, std::size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool cut = FormatBounded(out, size, format, args);
  va_end(args);
  return cut;
}

TEST(BoundedFormat, CutsAtTheBufferAndSaysSo) {
  char out[8];
  const struct {
    const char* text;
    const char* expected;
    bool cut;
  } cases[] = {
      {"", "", false},
      {"1234567", "1234567", false},  // exactly fills the buffer with its terminator
      {"12345678", "1234567", true},
      {"a much longer text", "a much ", true},
  };
  // The empty case comes first, on an uninitialised buffer, so a terminator has to be written even
  // for no text.
  for (const auto& c : cases) {
    EXPECT_EQ(Format(out, sizeof out, "%s", c.text), c.cut) << c.text;
    EXPECT_EQ(std::string(out), c.expected);
  }
}

}  // namespace
