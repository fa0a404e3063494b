// Start and Stop, wherever they are chosen (main thread): each changes the
// run state and wakes the threads that wait on it. Exit is the application
// layer's ExitProgram, which also waits for the worker to leave.
#pragma once

void ChooseStart();
void ChooseStop();
