#include "text/text_layout.h"

bool LineEditor::Type(char16_t c, int width, EchoTarget& t) {
  if (length_ >= MaxLength) return false;
  const int cells = CellsOf(c);
  const int advance = cells * cellWidth_;
  // A wide character that does not fit moves to the next row whole; after
  // it, the row breaks again when no cell is left for the cursor.
  const bool before = cells == 2 && t.x > width - 2 * cellWidth_;
  const bool after = (before ? 0 : t.x) + advance > width - cellWidth_;
  if (breakCount_ + int{before} + int{after} > MaxBreaks) return false;
  if (before) {
    t.Erase();
    breaks_[breakCount_++] = t.x + 2 * cellWidth_;
    t.x = 0;
    t.RowDown();
  }
  t.Draw(c, cells);
  if (after) {
    breaks_[breakCount_++] = t.x;
    t.x = 0;
    t.RowDown();
  } else {
    t.x += advance;
  }
  line_[length_++] = c;
  line_[length_] = 0;
  return true;
}

bool LineEditor::Backspace(int width, EchoTarget& t) {
  if (length_ == 0) return false;
  t.Erase();
  const int cells = CellsOf(line_[--length_]);
  line_[length_] = 0;
  if (breakCount_ > 0 && t.x == 0) {
    t.x = breaks_[--breakCount_];
    t.RowUp();
  } else {
    t.x -= cells * cellWidth_;
  }
  if (cells == 2) {
    t.Draw(0x3000, 2);  // ideographic space over both cells
    // A break recorded beyond the edge was made by this character moving
    // to a new row: go back to where it would have stood.
    if (breakCount_ > 0 && t.x == 0 && breaks_[breakCount_ - 1] >= width) {
      t.x = breaks_[--breakCount_] - 2 * cellWidth_;
      t.RowUp();
    }
  }
  return true;
}
