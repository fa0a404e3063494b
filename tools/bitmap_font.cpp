/*
 * Turns text into pixels one byte at a time: formatted output becomes a string, and the string
 * goes through FontPutChar. Each glyph is a column of row bytes whose set bits are plotted. The
 * cursor variables are shared state, so each call continues where the last one stopped.
 */
#include "tools/bitmap_font.h"

#include <cstdarg>
#include <cstdint>

#include "core/bounded_format.h"
#include "qorlib.h"
#include "tools/font_table.h"
#include "tools/pixels.h"
#include "tools/text_cursor.h"

namespace {

constexpr int LineAdvance = 16;

void NewLine() {
  TextBaselineY += LineAdvance;
  TextCursorX = TextLineStartX;
}

}  // namespace

const uint8_t* QOR_FontGlyph(int code) {
  if (code < FontFirstCode || code >= FontFirstCode + FontGlyphCount) return nullptr;
  return FontGlyphs[code - FontFirstCode];
}

void FontPutChar(int c) {
  const int code = c & 0xFF;
  if (code == '\n') {
    NewLine();
    return;
  }
  if (code < FontFirstCode || code >= FontFirstCode + FontGlyphCount) return;
  const uint8_t* glyph = FontGlyphs[code - FontFirstCode];
  // The baseline is the row just below the cell: baseline 14 fills rows 0 to 13.
  const int top = TextBaselineY - FontCellHeight;
  for (int i = 0; i < FontCellHeight; ++i) {
    const unsigned bits = glyph[i];
    if (!bits) continue;
    for (int j = 0; j < FontCellWidth; ++j)
      if (bits & (0x80u >> j)) QOR_SetPixel(TextCursorX + j, top + i, qor_tc);
  }
  TextCursorX += FontCellWidth;
  // Signed, so an image narrower than a glyph gives a negative limit. At width 100, the twelfth
  // glyph from 0 leaves the cursor at 96, past 92, and wraps.
  const int64_t width = static_cast<int64_t>(qor_internal::CurrentView().width);
  if (TextCursorX > width - FontCellWidth) NewLine();
}

void FontPutString(const char* text) {
  for (const char* p = text; *p; ++p) FontPutChar(static_cast<unsigned char>(*p));
}

void FontPrintf(const char* format, ...) {
  char text[FontPrintfCapacity];
  va_list args;
  va_start(args, format);
  FormatBounded(text, sizeof text, format, args);
  va_end(args);
  FontPutString(text);
}
