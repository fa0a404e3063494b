// The main window's status label. Either thread: from the worker, setting
// it is a send to the main thread, which answers it even inside Exit's wait.
#pragma once

void SetStatusText(const char* text);
void RestoreStatusText();  // "%d-bit color"
