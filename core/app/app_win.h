// What the application layer's files give each other: the process's
// start-up and shut-down, the main window, Exit, the dialogues and the reset
// of every subsystem. This layer wires the framework's folders together; no
// framework file outside core/app/ includes it.
#pragma once

#include <windows.h>

// ---------------------------------------------------------------- main thread
// Runs the whole program: start-up, the main window, the message loop and
// shut-down. Returns the process exit code. `files` are the pictures named on
// the command line (UTF-16), opened as if dropped on the main window.
int RunFramework(HINSTANCE instance, int fileCount, wchar_t** files);

// Puts every process-wide record that start-up clears back to its start
// value (docs/architecture.md's table of process-wide records says which),
// so that a framework started again in the same process starts as a fresh
// one would. RunFramework calls it first, before any thread of the framework
// runs.
void ResetProcessState();

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Exit, wherever it is chosen: ends the worker (EndWorker) and then the
// main window, whose end ends the main loop.
void ExitProgram();
// Tells the worker to leave and waits up to 2000 ms for it; a worker still
// running then is killed and the process ends with `killedCode`.
void EndWorker(UINT killedCode);

// The window classes of every framework window, registered with their
// procedures from construction to destruction. TakeInstanceNumber names the
// main window's class first.
int TakeInstanceNumber();  // the first of 0..9 without a main window, or -1
extern wchar_t MainClassName[16];
class RegisteredClasses {
 public:
  RegisteredClasses();
  ~RegisteredClasses();
  RegisteredClasses(const RegisteredClasses&) = delete;
  RegisteredClasses& operator=(const RegisteredClasses&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// ---------------------------------------------------------------- worker
// Runs the Image Window, Input Box or Button Box dialogue by its command id
// (served from the mailbox's RequestDialogue).
void RunMainDialogue(int command);
