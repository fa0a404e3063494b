// The main window's popup menu and the commands only it offers. Main thread.
// They hold MainCommandGuard (core/mailbox_win.h) while they run.
#pragma once

#include <windows.h>

// True while the greyable commands are refused: a run or a line input is in
// progress.
bool MainCommandsGreyed();
// The popup at the cursor, unless a picker waits for clicks.
void ShowMainPopup(HWND window);
// Runs Paste, Image Window, Text Window, Input Box, Button Box or Window
// Info; false for any other id. Each does nothing while greyed or while
// another of them waits for the worker or for typed input.
bool RunMainCommand(int id);
