// Bringing the framework's windows forward. Each call acts for the calling
// thread's windows: the worker's for the windows it owns, the main thread's
// for the main window.
#pragma once

#include <windows.h>

// SetForegroundWindow for a window of the calling thread, which then also
// takes the display's keyboard focus however long the thread has waited.
void BringToFront(HWND window);
// Makes the calling thread's message time the present one, so that a window
// it activates next, also by creating it visible, takes the display's
// keyboard focus.
void TakeCurrentMessageTime();
// Gives the display's keyboard focus to the calling thread's active window
// that a person has just clicked; call while the click's message is handled.
void TakeFocusAtClick(HWND window);
