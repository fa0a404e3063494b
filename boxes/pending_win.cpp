// Placeholder for the input box and the button box until they are built.
#include "core/framework_win.h"
#include "core/subsystems_win.h"
#include "qorlib.h"

LRESULT CALLBACK InputBoxProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }
LRESULT CALLBACK ButtonBoxProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }
HWND InputBoxWindow() { return nullptr; }
HWND ButtonBoxWindow() { return nullptr; }
void ReopenInputBox(int) {}
void ReopenButtonBox(int, int) {}
