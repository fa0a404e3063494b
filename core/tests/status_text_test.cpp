/*
 * Checks that status text is centred around column 18 with leading spaces and cut to fit its
 * buffer.
 */
#include "core/status_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(StatusText, CentredByLeadingSpaces) {
  char out[StatusTextCapacity];
  FormatStatusText("32-bit color", out);
  // 12 characters start at column 18 - 12 / 2 = 12; empty text keeps all 18 spaces.
  EXPECT_EQ(std::string(out), std::string(12, ' ') + "32-bit color");
  FormatStatusText("", out);
  EXPECT_EQ(std::string(out), std::string(18, ' '));
}

TEST(StatusText, LongTextIsCutToTheBuffer) {
  char out[StatusTextCapacity];
  const std::string text(100, 'x');  // column 18 - 50 < 0, so no spaces
  FormatStatusText(text.c_str(), out);
  // 63 characters remain, followed by the terminating null.
  EXPECT_EQ(std::string(out), std::string(63, 'x'));
  const std::string forty(40, 'y');  // column -2 -> 0
  FormatStatusText(forty.c_str(), out);
  EXPECT_EQ(std::string(out), forty);
  const std::string thirty(30, 'z');  // column 3: 3 + 30 fits
  FormatStatusText(thirty.c_str(), out);
  EXPECT_EQ(std::string(out), std::string(3, ' ') + thirty);
}
