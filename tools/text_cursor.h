// Where text goes into images, shared by the built-in font, TrueType text
// and the inspection graphs' labels, and the size the TrueType font was made
// with. Worker thread only.
#pragma once

extern int TextCursorX;     // left edge of the next character
extern int TextLineStartX;  // where a new line starts
// The line's reference row: built-in glyphs fill the 14 rows above it;
// TrueType cells start DrawTextFontHeight - 1 rows above it.
extern int TextBaselineY;

// The character width and height DrawTextFont was created with.
extern int DrawTextFontWidth;
extern int DrawTextFontHeight;

// The start-up values: the cursor at (0, 0), the font size 8 x 16.
void ResetTextDrawingState();
