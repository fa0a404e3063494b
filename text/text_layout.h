// Where text goes on a text window's lines: cell counting, line breaking and
// the echo of a line being typed. Platform-free; the window code supplies
// the drawing.
#pragma once

#include <cstdint>

// Cells a character takes: one below 0x80, two from 0x80 on.
constexpr int CellsOf(unsigned code) { return code < 0x80 ? 1 : 2; }

// Breaks `length` characters of `text` into runs on lines `width` pixels
// wide, the first run starting at pixel `x` of the current line. For each run
// it calls sink.Run(first, count), to be drawn at the cursor, and at each line
// end sink.NewLine(), which moves the cursor to the start of the next line.
// A line feed ends a line and is not drawn; every other character is drawn as
// it comes. Returns the x at which the next text continues.
template <class Char, class Sink>
int LayOutText(const Char* text, int length, int x, int width, int cellWidth, Sink&& sink) {
  int runStart = 0;
  for (int i = 0; i < length; ++i) {
    const unsigned code = static_cast<unsigned>(text[i]);
    if (code == 10) {
      if (i > runStart) sink.Run(runStart, i - runStart);
      sink.NewLine();
      x = 0;
      runStart = i + 1;
      continue;
    }
    const int advance = CellsOf(code) * cellWidth;
    if (x + advance > width) {
      if (i > runStart) sink.Run(runStart, i - runStart);
      sink.NewLine();
      x = 0;
      runStart = i;
    }
    x += advance;
  }
  if (length > runStart) sink.Run(runStart, length - runStart);
  return x;
}

// What a line editor draws on: the cursor of a text window. `x` is the
// cursor's pixel column; rows are the window's business (it scrolls).
class EchoTarget {
 public:
  int x = 0;
  virtual void Erase() = 0;                      // a space in the cell at the cursor
  virtual void Draw(char16_t c, int cells) = 0;  // c at the cursor, `cells` wide
  virtual void RowDown() = 0;                    // to the next row (x is set apart)
  virtual void RowUp() = 0;                      // back to the previous row

 protected:
  ~EchoTarget() = default;
};

// One line being typed: its characters and the row breaks its echo made, so
// that Backspace can walk back over them.
class LineEditor {
 public:
  static constexpr int MaxLength = 255;
  static constexpr int MaxBreaks = 104;

  explicit LineEditor(int cellWidth) : cellWidth_(cellWidth) {}

  // Enters c at the cursor of a window `width` pixels wide. False when it
  // was refused: the line is full, or it would need more row breaks than
  // the editor can remember.
  bool Type(char16_t c, int width, EchoTarget& target);
  // Removes the last character; false when the line is empty.
  bool Backspace(int width, EchoTarget& target);

  const char16_t* Line() const { return line_; }  // terminated
  int Length() const { return length_; }
  int Breaks() const { return breakCount_; }  // for tests only

 private:
  int cellWidth_;
  char16_t line_[MaxLength + 1] = {};
  int length_ = 0;
  int breaks_[MaxBreaks] = {};  // x where each row break happened, most recent last
  int breakCount_ = 0;
};
