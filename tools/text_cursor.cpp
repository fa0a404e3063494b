/*
 * Stores the text cursor and font size and restores their defaults.
 */
#include "tools/text_cursor.h"

int TextCursorX = 0;
int TextLineStartX = 0;
int TextBaselineY = 0;
int DrawTextFontWidth = 8;
int DrawTextFontHeight = 16;

void ResetTextDrawingState() {
  TextCursorX = TextLineStartX = TextBaselineY = 0;
  // Keep equal to the initialisers above.
  DrawTextFontWidth = 8;
  DrawTextFontHeight = 16;
}
