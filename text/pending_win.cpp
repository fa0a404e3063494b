// Placeholder for the text windows until they are built.
#include "core/framework_win.h"
#include "core/subsystems_win.h"
#include "qorlib.h"

void ResetTextSlots() {}
// Null tells callers that there is no such window; the console's "ver" command, for one, then
// posts nothing.
HWND UsedTextWindow(int) { return nullptr; }
void CloseAllLogs() {}
LRESULT CALLBACK TextWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }
int QOR_OpenTextWindow(int, int, int, int, int) { return 1; }
void QOR_Printf(const char*, ...) {}
void QOR_ClearTextWindow() {}
int QOR_SelectTextWindow(int) { return 1; }
int QOR_CloseTextWindow(int) { return 1; }
void QOR_PushColor(int, int) {}
void QOR_PopColor() {}
// Ends the string at once, so a caller reads an empty line and not whatever its buffer held
// before.
void QOR_Input(char* buffer) { buffer[0] = '\0'; }
