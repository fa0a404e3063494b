// The composer is the program of lenticular.exe. The Win32 tests bring user
// functions of their own and run the composer through them.
#include "composer/program_win.h"
#include "qorlib.h"

void UserSetup() { SetUpComposer(); }
void UserMain() { RunComposer(); }
int UserCommandLine(int count, wchar_t** arguments, int* pictures) {
  return ReadComposerCommandLine(count, arguments, pictures);
}
