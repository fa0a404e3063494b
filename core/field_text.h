// Numbers as text, independent of the locale: the input box's fields and
// the answers typed into the dialogues read as integers or reals, and numbers
// written back as text.
#pragma once

#include <cstddef>

// Leading white space, an optional sign, decimal digits up to the first other
// character; 0 without digits. Saturates at the int range.
int ParseFieldInt(const char* text);
// Leading white space, an optional sign, digits with an optional decimal point
// and an optional exponent, up to the first other character; 0.0 without a
// number. Hexadecimal, "inf" and "nan" are not numbers here.
double ParseFieldReal(const char* text);
void FormatFieldInt(int value, char* out, size_t capacity);
// 10 significant digits, fixed or exponent form by magnitude, no trailing zeros.
void FormatFieldReal(double value, char* out, size_t capacity);
