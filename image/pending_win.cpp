// Placeholder for the image slots until they are built.
#include "core/framework_win.h"
#include "core/subsystems_win.h"
#include "image/slot_table.h"
#include "qorlib.h"

void ResetImageSlots() { ResetImageSlotTable(); }
HWND UsedImageWindow(int) { return nullptr; }
LRESULT CALLBACK ImageWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }
int CreateImageSlot(int, const char*, int, int, int, int, int, int, int) { return 3; }
int QOR_UpdateImage(int) { return 1; }
