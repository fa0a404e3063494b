// TrueType text into images: DrawTextFont on the current image's memory
// device context, in qor_tttc with a transparent background, at the text
// cursor. Worker thread only.
#pragma once

// Draws one character and advances the cursor by its full advance (A + B + C
// of its ABC widths, else its width), or obeys one control code below 32:
// 1 / 2 italic on / off, 3 / 4 weight 700 / 400, 5 / 6 underline on / off,
// 10 a new line DrawTextFontHeight lower. A code below 256 is one byte of the
// ANSI code page, a larger one a double-byte character (lead byte high); a
// code that converts to no character draws nothing and does not advance.
void TrueTypePutChar(int code);
// Feeds the character codes of an ANSI string to TrueTypePutChar, pairing
// the code page's lead bytes with the byte after them.
void TrueTypePutString(const char* text);
// Remakes DrawTextFont with character width w / 2 and height h, every other
// attribute kept. 0; 1 when the font cannot be made (the old one then stays,
// and so do DrawTextFontWidth and DrawTextFontHeight).
int SetTrueTypeSize(int w, int h);
