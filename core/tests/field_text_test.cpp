#include "core/field_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(FieldText, ReadsTheLeadingNumberOfAField) {
  const struct { const char* text; int integer; double real; } cases[] = {
      {"12abc", 12, 12.0},      {"abc", 0, 0.0},          {"", 0, 0.0},
      {"   42", 42, 42.0},      {"\t-7", -7, -7.0},       {"+5", 5, 5.0},
      {"- 5", 0, 0.0},          {"17.33", 17, 17.33},     {"-0.5", 0, -0.5},
      {".25", 0, 0.25},         {"3.", 3, 3.0},           {".", 0, 0.0},
      {"1e3", 1, 1000.0},       {"2.5E-2x", 2, 0.025},    {"4e", 4, 4.0},
      {"4e+", 4, 4.0},          {"0x10", 0, 0.0},         {"inf", 0, 0.0},
      {"nan", 0, 0.0},          {"800", 800, 800.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseFieldInt(c.text), c.integer) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(ParseFieldReal(c.text), c.real) << '"' << c.text << '"';
  }
}

TEST(FieldText, OutOfRangeNumbersSaturate) {
  EXPECT_EQ(ParseFieldInt("99999999999"), 2147483647);
  EXPECT_EQ(ParseFieldInt("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(ParseFieldInt("-99999999999"), -2147483647 - 1);
  EXPECT_TRUE(std::isinf(ParseFieldReal("1e999")));
  EXPECT_LT(ParseFieldReal("-1e999"), 0.0);
  EXPECT_EQ(ParseFieldReal("1e-999"), 0.0);
  EXPECT_TRUE(std::isinf(ParseFieldReal(std::string(400, '9').c_str())));
}

TEST(FieldText, RealsAreWrittenWithTenSignificantDigits) {
  const struct { double value; const char* text; } cases[] = {
      {17.33, "17.33"},          {800.0, "800"},           {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333"}, {123456789012.0, "1.23456789e+11"},
      {1e-5, "1e-05"},           {-2.5, "-2.5"},           {0.0, "0"},
      {17.33 + 0.001, "17.331"},
  };
  for (const auto& c : cases) {
    char text[32];
    FormatFieldReal(c.value, text, sizeof text);
    EXPECT_STREQ(text, c.text);
    EXPECT_DOUBLE_EQ(ParseFieldReal(text), std::stod(c.text));
  }
  char small[4];
  FormatFieldReal(17.33, small, sizeof small);  // does not fit: empty, never overrun
  EXPECT_STREQ(small, "");
  FormatFieldInt(-800, small, sizeof small);
  EXPECT_STREQ(small, "-80");
}

}  // namespace
