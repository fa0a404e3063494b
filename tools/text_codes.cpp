/*
 * Steps through a string, one character code per call.
 */
#include "tools/text_codes.h"

int NextCharacterCode(const char*& p, LeadByteTest isLeadByte) {
  const auto first = static_cast<unsigned char>(*p);
  if (!first) return 0;
  if (!isLeadByte(first)) {
    ++p;
    return first;
  }
  const auto second = static_cast<unsigned char>(p[1]);
  if (!second) {
    // Stops on the terminator, so later calls return 0 too.
    ++p;
    return 0;
  }
  p += 2;
  return first << 8 | second;
}
