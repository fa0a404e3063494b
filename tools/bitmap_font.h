// Text in the built-in 8 x 14 font, drawn through QOR_SetPixel into the
// current image in qor_tc at the text cursor. Only ink pixels are written;
// pixels outside the image are dropped.
#pragma once

// One character code (taken as a byte). 0x0A starts a new line 16 rows lower
// at TextLineStartX; other codes outside 0x20..0x7F are skipped without
// moving the cursor (so double-byte text leaves only its ASCII-range bytes).
// After a glyph the cursor moves 8 to the right, and to a new line when the
// next glyph would not fit in the image's width.
void FontPutChar(int c);
void FontPutString(const char* text);
// Formats like printf into a bounded buffer (longer results are cut) and
// draws the result as FontPutString does.
void FontPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
constexpr int FontPrintfCapacity = 4096;
