// The main window's popup menu and the commands only it offers. Main thread.
#pragma once

#include <windows.h>

// True while the greyable commands are refused: a run or a line input is in
// progress.
bool MainCommandsGreyed();
// The popup at the cursor, unless a picker waits for clicks.
void ShowMainPopup(HWND window);
// Runs Paste, Image Window, Text Window, Input Box, Button Box or Window
// Info; false for any other id. Each does nothing while greyed or while
// another of them waits for the worker or for typed input.
bool RunMainCommand(int id);
// True while a main window command, or a drop, runs (waiting for the worker
// or for typed input). The worker begins no run meanwhile: a run that began
// between a drop's creation and its load would see an empty picture.
bool MainCommandRunning();
// Held by a main-window command or a drop while it runs. The request
// posters and the dialogues keep handling the main thread's messages while
// they wait, so a second command or a drop would otherwise run inside the
// first one's wait and take over the one-slot mailbox before the first one
// had read its result. Only the first holder gets it: the others do nothing.
class MainCommandGuard {
 public:
  MainCommandGuard();
  ~MainCommandGuard();
  MainCommandGuard(const MainCommandGuard&) = delete;
  MainCommandGuard& operator=(const MainCommandGuard&) = delete;
  bool taken() const { return taken_; }

 private:
  bool taken_;
};
