#include "core/status_label_win.h"

#include <windows.h>

#include <cstdio>

#include "core/process_records_win.h"
#include "core/status_text.h"
#include "core/text_encodings_win.h"

void SetStatusText(const char* text) {
  char line[StatusTextCapacity];
  FormatStatusText(text, line);
  wchar_t wide[StatusTextCapacity];
  AnsiToWide(line, wide, StatusTextCapacity);
  SetWindowTextW(StatusLabel, wide);
}

void RestoreStatusText() {
  char text[32];
  std::snprintf(text, sizeof text, "%d-bit color", ColorDepth);
  SetStatusText(text);
}
