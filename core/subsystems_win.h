// Dropped files and the command line's pictures (core/app/drops_win.cpp).
// What the wiring needs of each subsystem is declared in that folder's own
// header.
#pragma once

#include <windows.h>

#include <shellapi.h>

void HandleDroppedFiles(HDROP drop);
void OpenStartupFiles(int count, wchar_t** files);
