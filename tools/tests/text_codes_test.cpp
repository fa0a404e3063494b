// Splitting byte strings into character codes under a double-byte code page
// (the lead bytes of code page 932) and a single-byte one (1252).
#include <gtest/gtest.h>

#include <vector>

#include "tools/text_codes.h"

namespace {

bool ShiftJisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool NoLead(unsigned char) { return false; }

std::vector<int> Codes(const char* text, LeadByteTest lead) {
  std::vector<int> codes;
  const char* p = text;
  while (int c = NextCharacterCode(p, lead)) codes.push_back(c);
  return codes;
}

TEST(TextCodes, SplitByTheLeadBytesOfTheCodePage) {
  const struct {
    const char* text;
    std::vector<int> shiftJis, westernEurope;
  } cases[] = {
      {"Ab", {'A', 'b'}, {'A', 'b'}},
      {"\x82\xA0x", {0x82A0, 'x'}, {0x82, 0xA0, 'x'}},
      {"\x83\x41z", {0x8341, 'z'}, {0x83, 'A', 'z'}},        // a second byte in the ASCII range
      {"\xE9t\xE9", {0xE974}, {0xE9, 't', 0xE9}},             // "été" in 1252
      {"\x9F\xFC\xE0\x40", {0x9FFC, 0xE040}, {0x9F, 0xFC, 0xE0, 0x40}},
      {"\xA0\xDF\xFD\x80", {0xA0, 0xDF, 0xFD, 0x80}, {0xA0, 0xDF, 0xFD, 0x80}},  // no lead bytes
      {"a\x82", {'a'}, {'a', 0x82}},                          // a lone lead byte at the end
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Codes(c.text, ShiftJisLead), c.shiftJis);
    EXPECT_EQ(Codes(c.text, NoLead), c.westernEurope);
  }
}

TEST(TextCodes, ALoneLeadByteStopsBeforeTheTerminator) {
  const char text[] = "\x82";
  const char* p = text;
  EXPECT_EQ(NextCharacterCode(p, ShiftJisLead), 0);
  EXPECT_EQ(p, text + 1) << "the terminator is not read past";
  EXPECT_EQ(NextCharacterCode(p, ShiftJisLead), 0);
  EXPECT_EQ(p, text + 1);
}

}  // namespace
