// Window Info's generator: from a snapshot of the open windows, the source
// text that recreates the layout with the framework's own calls and the
// coloured listing shown in the text window. Platform-free; the window code
// takes the snapshot, prints the listing and puts the source on the
// clipboard.
#pragma once

#include <array>
#include <string>
#include <vector>

struct LayoutImage {
  int slot = 0;
  int bits = 32;
  int screenFit = 1;
  std::string title;  // ANSI
  int x = 0, y = 0;   // the window's outer top-left corner on the screen
  int width = 0, height = 0;  // pixels of the image
  int zoom = 100;
};

struct LayoutTextWindow {
  int index = 0;
  int x = 0, y = 0;
  int width = 0, height = 0;  // client size
};

struct LayoutInputBox {
  bool open = false;
  int x = 0, y = 0;
  int items = 0;
  int ISIZE = 0, ESIZE = 0;
  std::vector<std::string> titles;  // one per item, ANSI
};

struct LayoutButtonBox {
  bool open = false;
  int x = 0, y = 0;
  int NX = 0, NY = 0;
  int width = 0, height = 0;        // client size
  std::vector<std::string> texts;   // one per button, ANSI
};

struct LayoutSnapshot {
  std::vector<LayoutImage> images;  // in slot order
  std::vector<LayoutTextWindow> textWindows;
  LayoutInputBox inputBox;
  LayoutButtonBox buttonBox;
  // Lead bytes of the ANSI code page: the byte after one is a trail byte.
  std::array<bool, 256> leadByte{};
};

constexpr int ListingWhite = 0xFFFFFF;
constexpr int ListingBlack = 0x000000;
constexpr int ListingYellow = 0xFFFF00;
constexpr int ListingGreen = 0x00FF00;
constexpr int ListingBlue = 0x0080FF;
constexpr int ListingMagenta = 0xFF00FF;
constexpr int ListingNavy = 0x000080;

// One piece of the listing, printed in its colours (0xRRGGBB).
struct ListingPiece {
  std::string text;
  int textColour = ListingWhite;
  int backColour = ListingBlack;
  bool operator==(const ListingPiece&) const = default;
};

struct LayoutOutput {
  std::string source;
  std::vector<ListingPiece> listing;  // up to the closing ruler
};

// Fills `out`: 0; 1 when memory ran out (`out` is then cleared).
int GenerateLayout(const LayoutSnapshot& snapshot, LayoutOutput& out);

// `text` as the inside of a C string literal that means the same bytes to
// every compiler, whether it reads the source as bytes or in the code page:
// backslash, double quote, tab, carriage return and line feed get their
// short escapes, other control bytes and the second of "??" octal or \? ones.
// A double-byte character stays as it is, so the text stays readable, unless
// some trail byte in the text is a backslash, quote, '?' or control byte
// (ソ, 表 and 能 end in a backslash in code page 932) or a lead byte ends the
// text: then every byte of 0x80 and above in it is a three-digit octal escape.
std::string EscapeForSource(const std::string& text, const std::array<bool, 256>& leadByte);
