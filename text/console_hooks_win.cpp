// The command console, the text logs and the layout generator are not built
// yet: their commands do nothing.
#include "text/text_win.h"

#include "core/subsystems_win.h"

void CloseAllLogs() {}
void RunCommandConsole() {}
void StartLog(int) {}
void StopLog(int) {}
void CopyLogToClipboard(int) {}
void GenerateLayoutSource() {}
