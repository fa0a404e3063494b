/*
 * Defines the process-wide records, zero or null until start-up fills them, and the setter for
 * joined start-up pictures.
 */
#include "core/process_records_win.h"

#include "qorlib.h"

HINSTANCE AppInstance;
HWND MainWindow;
HWND StatusLabel;
int InstanceNumber;
int ColorDepth;
HANDLE WorkerThread;
HFONT DrawTextFont;
DirectoryPath OpenDirectory, SaveDirectory, LogDirectory;
int StartupFileCount;
wchar_t** StartupFiles;
bool StartupFilesJoined;

void QOR_JoinStartupPictures() { StartupFilesJoined = true; }
