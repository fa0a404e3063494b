// The input box's number parsers from any text, against the C library's
// strtoll and strtod on the same number: the integer saturates at the int
// range, the real is the nearest double, and writing a real back and reading
// it again keeps its 10 significant digits.
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/field_text.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number the parsers read: blanks skipped, then sign, digits, a decimal
// point and an exponent, as far as they go (no hexadecimal, inf or nan).
std::string DecimalPrefix(const char* p, bool real) {
  while (IsBlank(*p)) ++p;
  std::string s;
  if (*p == '+' || *p == '-') s += *p++;
  size_t digits = 0;
  for (; IsDigit(*p); ++p, ++digits) s += *p;
  if (!real) return digits ? s : "";
  if (*p == '.') {
    s += *p++;
    for (; IsDigit(*p); ++p, ++digits) s += *p;
  }
  if (!digits) return "";
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    if (*e == '+' || *e == '-') ++e;
    if (IsDigit(*e)) {
      s.append(p, e);
      for (p = e; IsDigit(*p); ++p) s += *p;
    }
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::setlocale(LC_NUMERIC, "C");
  const std::string text(reinterpret_cast<const char*>(data), size);  // cut at the first NUL, as a field is
  const char* c = text.c_str();

  const std::string integer = DecimalPrefix(c, false);
  errno = 0;
  long long wide = integer.empty() ? 0 : std::strtoll(integer.c_str(), nullptr, 10);
  if (wide > INT_MAX) wide = INT_MAX;
  if (wide < INT_MIN) wide = INT_MIN;
  Require(ParseFieldInt(c) == wide);

  const std::string real = DecimalPrefix(c, true);
  const double expected = real.empty() ? 0.0 : std::strtod(real.c_str(), nullptr);
  const double value = ParseFieldReal(c);
  Require(value == expected || (value == 0.0 && expected == 0.0));

  char written[64];
  FormatFieldReal(value, written, sizeof written);
  const double again = ParseFieldReal(written);
  if (std::isfinite(value)) Require(again == value || std::fabs(again - value) <= std::fabs(value) * 1e-9);

  char small[8];
  FormatFieldReal(value, small, sizeof small);  // too small for most: must stay terminated inside
  Require(std::string(small).size() < sizeof small);
  FormatFieldInt(ParseFieldInt(c), small, sizeof small);
  Require(std::string(small).size() < sizeof small);
  return 0;
}
