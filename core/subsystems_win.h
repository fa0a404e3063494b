// The wiring's view of the subsystems above the core: their window
// procedures, resets and the requests the worker serves are declared in each
// folder's own header, gathered here; the drops are the wiring's own.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include "boxes/boxes_win.h"
#include "image/image_files_win.h"
#include "image/image_slots_win.h"
#include "image/image_window_win.h"
#include "qorlib.h"
#include "text/text_win.h"
#include "tools/image_tools_win.h"
#include "tools/picking_win.h"

// Dropped files and the command line
void HandleDroppedFiles(HDROP drop);
void OpenStartupFiles(int count, wchar_t** files);
