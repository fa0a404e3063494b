// Placeholder for dropped files until image files can be loaded.
#include "core/framework_win.h"

#include <shellapi.h>
#include "core/subsystems_win.h"

void HandleDroppedFiles(HDROP drop) { DragFinish(drop); }
void OpenStartupFiles(int, wchar_t**) {}
