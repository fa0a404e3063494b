// Dropped files and the command line's pictures. Main thread.
#pragma once

#include <windows.h>

#include <shellapi.h>

void HandleDroppedFiles(HDROP drop);
void OpenStartupFiles(int count, wchar_t** files);
