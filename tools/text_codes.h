// Splitting an ANSI byte string into character codes.
#pragma once

// Whether a byte starts a double-byte character in the code page in use.
using LeadByteTest = bool (*)(unsigned char);

// The next character code of a zero-terminated string, advancing `p` past
// it: a lead byte and the byte after it form lead * 256 + next, any other
// byte is a code by itself. 0 at the end of the string, and for a lead byte
// that the terminator follows (which is then dropped).
int NextCharacterCode(const char*& p, LeadByteTest isLeadByte);
