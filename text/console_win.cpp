// The command console: one command typed into the current text window.
#include "text/text_win.h"

#include "core/commands.h"
#include "core/process_records_win.h"
#include "qorlib.h"
#include "text/console_commands.h"

int RunCommandConsole() {
  QOR_Printf("Cmd>");
  // A text window closed meanwhile leaves the line untouched: it then reads
  // as empty.
  char line[256] = {};
  QOR_Input(line);
  switch (FindConsoleCommand(line)) {
    case ConsoleCommand::Exit:
      // The main window's own commands, whatever its thread's Ctrl state.
      PostMessageW(MainWindow, WM_COMMAND, CommandExit, 0);
      Sleep(1);
      return 0;
    case ConsoleCommand::Start: PostMessageW(MainWindow, WM_COMMAND, CommandStart, 0); return 0;
    case ConsoleCommand::Help: QOR_Printf("%s", ConsoleHelpText); return 0;
    case ConsoleCommand::Version:
      if (HWND window = UsedTextWindow(CurrentTextWindow)) PostMessageW(window, WM_COMMAND, CommandAbout, 0);
      return 0;
    case ConsoleCommand::Colour:
      if (TextServices.printDrawingColours) TextServices.printDrawingColours();
      return 0;
    case ConsoleCommand::Invalid: break;
  }
  QOR_Printf("%s", ConsoleInvalidText);
  return 1;
}
