// The composer as a user program: its set-up, run once when the program
// starts, and its run, on every Start (the user functions call these).
#pragma once

void SetUpComposer();
void RunComposer();
