// The composer as a user program: its set-up, run once when the program
// starts, and its run, on every Start (the user functions call these).
#pragma once

void SetUpComposer();
void RunComposer();
// The renders made since the program started (each press and each adopted
// field renders once): the loop's work, as its tests count it.
unsigned ComposerRenderCount();
// The command line: starting values for the set-up and the pictures to open
// (-1), or a windowless command run to its end (its exit code).
int ReadComposerCommandLine(int count, wchar_t** arguments, int* pictures);
