/*
 * Feeds hand-built layout snapshots to GenerateLayout and compares both results: the source text
 * line by line and the coloured listing piece by piece. No window is needed, since a snapshot is
 * plain data. The start-up layout serves as the worked example and, with some texts replaced, as
 * the input for the escaping test, which also calls EscapeForSource on its own. The remaining
 * tests cover the image forms, counts beyond the limits and a very large layout. Several checks
 * use fixed line or piece numbers, so a new heading or call in the output shifts them.
 */
#include "boxes/layout_source.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// getline drops the newline and gives no empty line after the last one, so the result is the same
// whether or not the text ends with a newline. That is why the first test checks the last
// character separately.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The composer's start-up layout, as its set-up opens it.
LayoutSnapshot ComposerStartUp() {
  // There are exactly as many texts as places, five titles for five rows and sixteen texts for 2 x
  // 8 buttons, so no title has to be made up for a missing one.
  LayoutSnapshot s;
  s.textWindows = {{0, 0, 0, 198, 198}};
  s.inputBox = {true, 422, 0, 5, 80, 70, {"Width", "Height", "Pic_num", "View_num", "Pitch"}};
  s.buttonBox = {true, 206, 0, 2, 8, 208, 244,
                 {"pitch-", "pitch+", "pitch-0.01", "pitch+0.01", "pitch-0.001", "pitch+0.001", "break",
                  "cap", "pic-", "pic+", "view-", "view+", "AA", "reverse", "stable", "Beta"}};
  return s;
}

// The bytes between the two ranges, such as 0xB1 for a half-width katakana, are characters of
// their own and stay false.
std::array<bool, 256> CodePage932LeadBytes() {
  std::array<bool, 256> lead{};
  for (int b = 0x81; b <= 0x9F; ++b) lead[b] = true;
  for (int b = 0xE0; b <= 0xFC; ++b) lead[b] = true;
  return lead;
}

TEST(LayoutSource, TheComposerStartUpLayoutGivesTheWorkedExample) {
  LayoutOutput out;
  ASSERT_EQ(GenerateLayout(ComposerStartUp(), out), 0);
  // The snapshot holds no image, so the [Image Window] heading must be absent too, not just its
  // calls.
  const std::vector<std::string> expected = {
      "\t// QORLIB --- Automatic Source Generator",
      "\t// [Text Window]",
      "\tQOR_OpenTextWindow(0,0,0,198,198);",
      "\t// [Input Box]",
      "\tQOR_OpenInputBox(422,0,5);",
      "\tQOR_ResizeInputBox(80,70);",
      "\tQOR_SetInputBoxTitle(0,\"Width\");",
      "\tQOR_SetInputBoxTitle(1,\"Height\");",
      "\tQOR_SetInputBoxTitle(2,\"Pic_num\");",
      "\tQOR_SetInputBoxTitle(3,\"View_num\");",
      "\tQOR_SetInputBoxTitle(4,\"Pitch\");",
      "\t// [Button Box]",
      "\tQOR_OpenButtonBox(206,0,2,8);",
      "\tQOR_ResizeButtonBox(208,244);",
      "\tQOR_SetButtonBoxTitle(0,\"pitch-\");",
      "\tQOR_SetButtonBoxTitle(1,\"pitch+\");",
      "\tQOR_SetButtonBoxTitle(2,\"pitch-0.01\");",
      "\tQOR_SetButtonBoxTitle(3,\"pitch+0.01\");",
      "\tQOR_SetButtonBoxTitle(4,\"pitch-0.001\");",
      "\tQOR_SetButtonBoxTitle(5,\"pitch+0.001\");",
      "\tQOR_SetButtonBoxTitle(6,\"break\");",
      "\tQOR_SetButtonBoxTitle(7,\"cap\");",
      "\tQOR_SetButtonBoxTitle(8,\"pic-\");",
      "\tQOR_SetButtonBoxTitle(9,\"pic+\");",
      "\tQOR_SetButtonBoxTitle(10,\"view-\");",
      "\tQOR_SetButtonBoxTitle(11,\"view+\");",
      "\tQOR_SetButtonBoxTitle(12,\"AA\");",
      "\tQOR_SetButtonBoxTitle(13,\"reverse\");",
      "\tQOR_SetButtonBoxTitle(14,\"stable\");",
      "\tQOR_SetButtonBoxTitle(15,\"Beta\");",
      "\tQOR_SetForeground(QORMAINWINDOW);",
  };
  EXPECT_EQ(Lines(out.source), expected);
  EXPECT_EQ(out.source.back(), '\n');

  // Pieces are compared with their colours and their borders: each box's line comes in two pieces,
  // and only the second one ends the line.
  const std::vector<ListingPiece> listing = {
      {"******* Window information *******\n", ListingYellow},
      {"[Text Window]\n", ListingGreen},
      {" 0 X:0 Y:0 W:198 H:198\n", ListingWhite},
      {"[Input Box]\n", ListingGreen},
      {" X:422 Y:0 ITEM:5 ", ListingWhite},
      {"ISIZE:80 ESIZE:70\n", ListingWhite},
      {"[Button Box]\n", ListingGreen},
      {" X:206 Y:0 NX:2 NY:8 ", ListingWhite},
      {"SIZE:208x244\n", ListingWhite},
      {"**********************************\n", ListingYellow},
  };
  EXPECT_EQ(out.listing, listing);
}

TEST(LayoutSource, ImagesComeFirstInTheirFourCreationFormsAndTheBoxesOnlyWhenOpen) {
  LayoutSnapshot s;
  // Bits and fit choose the function: 32 with fit 1 gives QOR_CreateImage, 32 with 0 the FL form,
  // 8 with 1 the 8 form and 8 with 0 the 8FL form. Neither number appears as an argument in the
  // source.
  s.images = {{1, 32, 1, "work", 0, 300, 800, 480, 10},
              {2, 32, 0, "free", -20, 5, 64, 48, 200},
              {7, 8, 1, "grey", 10, 20, 30, 40, 100},
              {255, 8, 0, "grey free", 1, 2, 3, 4, 50}};
  s.textWindows = {{0, 0, 0, 198, 198}, {3, -12, -7, 400, 300}};
  LayoutOutput out;
  ASSERT_EQ(GenerateLayout(s, out), 0);
  const std::vector<std::string> expected = {
      "\t// QORLIB --- Automatic Source Generator",
      "\t// [Image Window]",
      "\tQOR_CreateImage(1,\"work\",0,300,800,480,10);",
      "\tQOR_CreateImageFL(2,\"free\",-20,5,64,48,200);",
      "\tQOR_CreateImage8(7,\"grey\",10,20,30,40,100);",
      "\tQOR_CreateImage8FL(255,\"grey free\",1,2,3,4,50);",
      "\t// [Text Window]",
      "\tQOR_OpenTextWindow(0,0,0,198,198);",
      "\tQOR_OpenTextWindow(3,-12,-7,400,300);",
      "\tQOR_SetForeground(QORMAINWINDOW);",
  };
  EXPECT_EQ(Lines(out.source), expected);

  // The first image's line: slot white, depth blue, fit magenta, the rest white.
  ASSERT_GE(out.listing.size(), 6u);
  const std::vector<ListingPiece> firstImage = {
      {"[Image Window]\n", ListingGreen},
      {" 1 ", ListingWhite},
      {"32 ", ListingBlue},
      {"1 ", ListingMagenta},
      {" 'work' X:0 Y:300 W:800 H:480 ZM:10%\n", ListingWhite},
  };
  // Skips the ruler in piece 0 and takes pieces 1 to 5; the size check above keeps both iterators
  // within the vector.
  EXPECT_EQ(std::vector<ListingPiece>(out.listing.begin() + 1, out.listing.begin() + 6), firstImage);
  // Joined first, because a line of the listing may be spread over several pieces and a search in
  // single pieces could miss it.
  std::string shown;
  for (const ListingPiece& p : out.listing) shown += p.text;
  EXPECT_NE(shown.find(" 3 X:-12 Y:-7 W:400 H:300\n"), std::string::npos);
  EXPECT_EQ(shown.find("[Input Box]"), std::string::npos);
  EXPECT_EQ(shown.find("[Button Box]"), std::string::npos);
}

// Every compiler must read the same bytes from a literal: one that reads
// bytes (GCC) and one that reads the code page, for which a lead byte and
// the byte after it are one character.
TEST(LayoutSource, TextsAreEscapedSoThatEveryCompilerReadsTheSameBytes) {
  const auto cp932 = CodePage932LeadBytes();
  const std::array<bool, 256> singleByte{};
  // Some inputs are split into two literals for this file's own compiler: "\x07" "7" because a hex
  // escape would swallow the 7, and "what?" "?!" to keep a trigraph out.
  const struct {
    const char* text;
    // A reference, so the two tables must be declared before the cases and live as long as they
    // do.
    const std::array<bool, 256>& lead;
    // Lead bytes are escaped for the text as a whole: 83 41 stays readable in one case but becomes
    // \203A in another, where a later character ends in 5C. With the lead byte in octal, both
    // kinds of compiler see the 5C as a plain backslash, which is then doubled. Control bytes need
    // all three digits: \7 followed by a 7 would read as \77, the single byte 63.
    const char* escaped;
  } cases[] = {
      {"pitch-", cp932, "pitch-"},
      {"two\nlines", cp932, "two\\nlines"},
      {"say \"hi\"", cp932, "say \\\"hi\\\""},
      {"C:\\new", cp932, "C:\\\\new"},
      {"a\rb\tc", cp932, "a\\rb\\tc"},
      {"bell\x07" "7", cp932, "bell\\0077"},               // octal escapes take three digits
      {"what?" "?!", cp932, "what?\\?!"},                 // no trigraph
      {"\x83\x41\x95\x5C", cp932, "\\203A\\225\\\\"},      // ア, then 表 whose trail byte is 5C
      {"\x83\x5C", cp932, "\\203\\\\"},                    // ソ alone
      {"\x94\x5C" "1", cp932, "\\224\\\\1"},               // 能, then a digit
      {"\x83\x41\xB1\x82\xA0", cp932, "\x83\x41\xB1\x82\xA0"},  // ア, half-width ｱ, あ: left readable
      {"end\x83", cp932, "end\\203"},                      // a lead byte without its trail
      {"\x83\"", cp932, "\\203\\\""},                      // a quote after a lead byte
      {"\x83\x5C", singleByte, "\x83\\\\"},                // the same bytes in a single-byte page
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeForSource(c.text, c.lead), c.escaped) << c.text;

  LayoutSnapshot s = ComposerStartUp();
  // The start-up layout sets no lead bytes, and without this table the 83 in the image title would
  // be written as it is.
  s.leadByte = cp932;
  s.buttonBox.texts[3] = "two\nlines";
  s.inputBox.titles[1] = "\"H\"";
  s.images = {{4, 32, 1, "C:\\new\x83\x5C", 0, 0, 8, 8, 100}};
  LayoutOutput out;
  ASSERT_EQ(GenerateLayout(s, out), 0);
  const std::vector<std::string> lines = Lines(out.source);
  EXPECT_EQ(lines[2], "\tQOR_CreateImage(4,\"C:\\\\new\\203\\\\\",0,0,8,8,100);");
  EXPECT_EQ(lines[9], "\tQOR_SetInputBoxTitle(1,\"\\\"H\\\"\");");
  EXPECT_EQ(lines[19], "\tQOR_SetButtonBoxTitle(3,\"two\\nlines\");");
  // The listing shows the texts as they are.
  EXPECT_EQ(out.listing[2].text, " 4 ");
  // Piece 5 is the rest of the image's line, after the ruler, the heading, the slot, the depth and
  // the fit.
  EXPECT_EQ(out.listing[5].text, " 'C:\\new\x83\x5C' X:0 Y:0 W:8 H:8 ZM:100%\n");
}

// Counts no box can have: the grid's product would overflow an int, and the
// titles are never more than the box holds.
TEST(LayoutSource, CountsBeyondTheBoxesLimitsWriteNoMoreTitlesThanABoxHolds) {
  // 65536 x 65536 is 2 to the 32nd, too big for an int. -16 x -16 is 256, a product that looks
  // valid, so the signs must be checked as well. 16 x 16 is the largest grid that gets its titles,
  // and input titles stop at 30.
  const struct {
    int items, NX, NY;
    size_t inputTitles, buttonTitles;
  } cases[] = {
      {INT_MAX, 65536, 65536, 30, 0}, {31, INT_MAX, 2, 30, 0}, {-5, -16, -16, 0, 0}, {2, 16, 16, 2, 256},
  };
  for (const auto& c : cases) {
    LayoutSnapshot s;
    // Only two titles for up to 30 rows: a row without a text still gets its line, and the texts
    // must not be read past their end.
    s.inputBox = {true, 0, 0, c.items, 80, 70, {"a", "b"}};
    s.buttonBox = {true, 0, 0, c.NX, c.NY, 10, 10, {"x"}};
    LayoutOutput out;
    ASSERT_EQ(GenerateLayout(s, out), 0);
    size_t inputTitles = 0, buttonTitles = 0;
    for (const std::string& line : Lines(out.source)) {
      // rfind from position 0 can match only at the start of the line, and the comparison adds 1
      // or 0 to the count.
      inputTitles += line.rfind("\tQOR_SetInputBoxTitle(", 0) == 0;
      buttonTitles += line.rfind("\tQOR_SetButtonBoxTitle(", 0) == 0;
    }
    EXPECT_EQ(inputTitles, c.inputTitles) << c.items;
    EXPECT_EQ(buttonTitles, c.buttonTitles) << c.NX << "x" << c.NY;
  }
}

TEST(LayoutSource, AFullLayoutFarOverThirtyThousandBytesComesOutWhole) {
  LayoutSnapshot s;
  for (int i = 0; i < 256; ++i) {
    // The letter tells the images apart: image 255 gets 255 % 26 = 21, the letter v checked below.
    s.images.push_back({i, 32, 1, std::string(1000, static_cast<char>('a' + i % 26)), i, i, 640, 480, 100});
    s.textWindows.push_back({i, i, -i, 400, 300});
  }
  s.inputBox = {true, 0, 0, 30, 80, 70, std::vector<std::string>(30, std::string(254, 'x'))};
  // Each newline becomes the two characters \n, so a text of 254 bytes takes 508 in the source,
  // and the 256 buttons alone give 130048.
  s.buttonBox = {true, 0, 0, 16, 16, 1568, 416, std::vector<std::string>(256, std::string(254, '\n'))};
  LayoutOutput out;
  ASSERT_EQ(GenerateLayout(s, out), 0);
  EXPECT_GT(out.source.size(), 400000u);

  const std::vector<std::string> lines = Lines(out.source);
  // One term for each heading, group of calls and closing line, 808 in all. A newline left
  // unescaped in a button text would split its line and raise the count.
  ASSERT_EQ(lines.size(), 1u + 1 + 256 + 1 + 256 + 1 + 2 + 30 + 1 + 2 + 256 + 1);
  EXPECT_EQ(lines[2], "\tQOR_CreateImage(0,\"" + std::string(1000, 'a') + "\",0,0,640,480,100);");
  EXPECT_EQ(lines[257], "\tQOR_CreateImage(255,\"" + std::string(1000, 'v') + "\",255,255,640,480,100);");
  std::string newLines;
  for (int i = 0; i < 254; ++i) newLines += "\\n";
  // The last line is QOR_SetForeground, so the last button title is the one before it.
  EXPECT_EQ(lines[lines.size() - 2], "\tQOR_SetButtonBoxTitle(255,\"" + newLines + "\");");
  EXPECT_EQ(lines.back(), "\tQOR_SetForeground(QORMAINWINDOW);");
}

}  // namespace
