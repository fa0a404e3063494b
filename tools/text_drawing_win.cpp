// Text into images: TrueType text through the platform, and the tools
// menu's "Draw Text", "TrueType..." / "Draw" and "Font Change".
#include "tools/text_drawing_win.h"

#include "core/commands.h"
#include "core/process_records_win.h"

#include <commdlg.h>

#include "core/scoped_win.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "text/text_win.h"
#include "tools/bitmap_font.h"
#include "tools/image_tools_win.h"
#include "tools/picking_win.h"
#include "tools/pixels.h"
#include "tools/text_codes.h"
#include "tools/text_cursor.h"

namespace {

bool ReadDrawTextFont(LOGFONTW& attributes) {
  attributes = LOGFONTW{};
  return DrawTextFont && GetObjectW(DrawTextFont, sizeof attributes, &attributes) == sizeof attributes;
}

// The replacement is made first and swapped in only once it exists, so that
// DrawTextFont always names a font while there was one.
bool ReplaceDrawTextFont(const LOGFONTW& attributes) {
  HFONT made = CreateFontIndirectW(&attributes);
  if (!made) return false;
  HFONT old = DrawTextFont;
  DrawTextFont = made;
  if (old) DeleteObject(old);
  return true;
}

void ChangeStyle(void (*change)(LOGFONTW&)) {
  LOGFONTW attributes;
  if (!ReadDrawTextFont(attributes)) return;
  change(attributes);
  ReplaceDrawTextFont(attributes);
}

void ObeyControlCode(int code) {
  switch (code) {
    case 1: ChangeStyle([](LOGFONTW& f) { f.lfItalic = TRUE; }); break;
    case 2: ChangeStyle([](LOGFONTW& f) { f.lfItalic = FALSE; }); break;
    case 3: ChangeStyle([](LOGFONTW& f) { f.lfWeight = FW_BOLD; }); break;
    case 4: ChangeStyle([](LOGFONTW& f) { f.lfWeight = FW_NORMAL; }); break;
    case 5: ChangeStyle([](LOGFONTW& f) { f.lfUnderline = TRUE; }); break;
    case 6: ChangeStyle([](LOGFONTW& f) { f.lfUnderline = FALSE; }); break;
    case '\n':
      TextBaselineY += DrawTextFontHeight;
      TextCursorX = TextLineStartX;
      break;
    default: break;
  }
}

bool SystemLeadByte(unsigned char b) { return IsDBCSLeadByte(b) != 0; }

int Advance(HDC dc, wchar_t c) {
  ABC abc;
  if (GetCharABCWidthsW(dc, c, c, &abc)) return abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
  INT width = 0;
  GetCharWidth32W(dc, c, c, &width);
  return width;
}

// "Text>" in the current text window (text window 0 when there is none) and
// the line typed there; false when the target lost its window meanwhile.
bool AskTextLine(int slot, HWND window, char (&line)[256]) {
  EnsureTextWindow();
  QOR_Printf("Text>");
  line[0] = '\0';
  QOR_Input(line);
  return ReclaimWindowImage(slot, window);
}

void DrawBuiltinText(HWND window) {
  const int slot = SelectImageByWindow(window);
  int x, y;
  if (slot < 0 || PickPoint(slot, x, y) != 0 || !ReclaimWindowImage(slot, window)) return;
  char line[256];
  if (!AskTextLine(slot, window, line)) return;
  TextCursorX = TextLineStartX = x;
  TextBaselineY = y;
  qor_tc = DrawColour;
  FontPrintf("%s", line);
  InvalidateRect(window, nullptr, FALSE);
}

// Characters as high as the picked rectangle and half as wide, the first
// cell's top-left corner at the rectangle's.
void DrawTrueTypeText(HWND window) {
  const int slot = SelectImageByWindow(window);
  int x0, y0, x1, y1;
  if (slot < 0 || PickRectangle(slot, x0, y0, x1, y1) != 0 || !ReclaimWindowImage(slot, window)) return;
  char line[256];
  if (!AskTextLine(slot, window, line)) return;
  TextBaselineY = y1;
  TextCursorX = TextLineStartX = x0;
  if (SetTrueTypeSize(x1 - x0 + 1, y1 - y0 + 1) != 0) return;
  TrueTypePutString(line);
  InvalidateRect(window, nullptr, FALSE);
}

// The font dialog starts from DrawTextFont's attributes; a cancelled dialog
// keeps the font as it was. The size stays for the next "Draw" to set.
void ChangeFont(HWND window) {
  LOGFONTW attributes;
  ReadDrawTextFont(attributes);
  CHOOSEFONTW choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = window;
  choice.lpLogFont = &attributes;
  choice.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_SCRIPTSONLY;
  if (ChooseFontW(&choice)) ReplaceDrawTextFont(attributes);
}

}  // namespace

void TrueTypePutChar(int code) {
  if (code < 32) {
    ObeyControlCode(code);
    return;
  }
  char bytes[2];
  int length = 0;
  if (code >= 256) bytes[length++] = static_cast<char>(code >> 8);
  bytes[length++] = static_cast<char>(code);
  wchar_t wide[2];
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, length, wide, 2) != 1) return;
  if (!IsImage(CurrentImage) || !DrawTextFont) return;
  HDC dc = SlotMemoryDC(static_cast<int>(CurrentImage));
  if (!dc) return;
  SetTextColor(dc, ToColorRef(qor_tttc));
  SetBkMode(dc, TRANSPARENT);
  int advance;
  {
    ScopedSelect font(dc, DrawTextFont);
    TextOutW(dc, TextCursorX, TextBaselineY - DrawTextFontHeight + 1, wide, 1);
    advance = Advance(dc, wide[0]);
  }
  // Windows batches GDI calls per thread: the text must be in the pixels
  // before anything reads or writes them directly.
  GdiFlush();
  TextCursorX += advance;
}

void TrueTypePutString(const char* text) {
  const char* p = text;
  while (const int code = NextCharacterCode(p, SystemLeadByte)) TrueTypePutChar(code);
}

int SetTrueTypeSize(int w, int h) {
  LOGFONTW attributes;
  if (!ReadDrawTextFont(attributes)) return 1;
  attributes.lfWidth = w / 2;
  attributes.lfHeight = h;
  if (!ReplaceDrawTextFont(attributes)) return 1;
  DrawTextFontWidth = w / 2;
  DrawTextFontHeight = h;
  return 0;
}

bool RunTextDrawingTool(HWND window, int, int id) {
  switch (id) {
    case CommandDrawText: DrawBuiltinText(window); return true;
    case CommandTrueTypeDraw: DrawTrueTypeText(window); return true;
    case CommandFontChange: ChangeFont(window); return true;
    default: return false;
  }
}
