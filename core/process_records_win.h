// The process and its main window, as start-up leaves them. Main thread:
// set before the worker starts (the font also when it is remade), then only
// read by either thread.
#pragma once

#include <windows.h>

extern HINSTANCE AppInstance;
extern HWND MainWindow;
extern HWND StatusLabel;
extern int InstanceNumber;
extern int ColorDepth;
extern HANDLE WorkerThread;
// The font of TrueType text in images: made before the worker starts, then
// the worker draws with it and remakes it.
extern HFONT DrawTextFont;

// The folders of the file dialogs and the logs: the start directory, then
// the worker's.
struct DirectoryPath {
  wchar_t wide[MAX_PATH];
  char ansi[MAX_PATH];
};
extern DirectoryPath OpenDirectory, SaveDirectory, LogDirectory;

// The pictures named on the command line, kept for the main window.
extern int StartupFileCount;
extern wchar_t** StartupFiles;
extern bool StartupFilesJoined;  // they open as one picture, side by side
