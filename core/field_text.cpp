/*
 * Turns typed text into numbers and numbers into text for fields and dialogue answers. Both
 * parsers skip blanks, take one sign and work on the magnitude, applying the sign last; null text
 * reads as zero. The real parser first marks out the number's extent by hand, then converts just
 * that range.
 */
#include "core/field_text.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

const char* SkipDigits(const char* p) {
  while (IsDigit(*p)) ++p;
  return p;
}

}  // namespace

int ParseFieldInt(const char* text) {
  if (!text) return 0;
  const char* p = SkipBlanks(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // One past the int maximum, 2147483648, so that "-2147483648" still parses exactly.
  constexpr int64_t limit = static_cast<int64_t>(std::numeric_limits<int>::max()) + 1;
  int64_t value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    // Clamping after each digit keeps the next multiplication by 10 far inside 64 bits, however
    // long the digit string.
    if (value > limit) value = limit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

double ParseFieldReal(const char* text) {
  if (!text) return 0.0;
  const char* p = SkipBlanks(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // The longest decimal number at p: digits [. digits] [e [sign] digits].
  const char* start = p;
  const char* q = SkipDigits(p);
  bool digits = q != p;
  if (*q == '.') {
    const char* fraction = q + 1;
    q = SkipDigits(fraction);
    digits = digits || q != fraction;
  }
  if (!digits) return 0.0;
  if (*q == 'e' || *q == 'E') {
    const char* e = q + 1;
    if (*e == '+' || *e == '-') ++e;
    // An exponent counts only with a digit after it: "2e+" leaves q at the 'e' and reads as 2.
    if (IsDigit(*e)) q = SkipDigits(e);
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(start, q, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Beyond a double's range: strtod gives infinity or zero for the same digits.
    const std::string digitsOnly(start, q);
    value = std::strtod(digitsOnly.c_str(), nullptr);
  } else if (error != std::errc() || end != q) {
    value = 0.0;
  }
  return negative ? -value : value;
}

void FormatFieldInt(int value, char* out, size_t capacity) {
  if (capacity > 0) std::snprintf(out, capacity, "%d", value);
}

void FormatFieldReal(double value, char* out, size_t capacity) {
  if (capacity == 0) return;
  // to_chars writes no terminator, so one byte is held back for it; a number that does not fit
  // gives "".
  const auto [end, error] =
      std::to_chars(out, out + capacity - 1, value, std::chars_format::general, 10);
  *(error == std::errc() ? end : out) = '\0';
}
