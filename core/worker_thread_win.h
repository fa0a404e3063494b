// The worker thread: started by the main window's creation, it runs the user
// setup once, then idles, serving requests and beginning a run on each Start,
// until Exit.
#pragma once

#include <windows.h>

DWORD WINAPI WorkerMain(LPVOID);
