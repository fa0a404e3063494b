// Process-wide Win32 state of the framework and the helpers every window uses.
#pragma once

#include <windows.h>

#include <cstdint>

#include "core/ansi_text_win.h"
#include "core/clock_win.h"
#include "core/menus_win.h"
#include "core/runtime_state.h"

// ---------------------------------------------------------------- process state
extern HINSTANCE AppInstance;
extern HWND MainWindow;
extern HWND StatusLabel;
extern int InstanceNumber;
extern int ColorDepth;
extern HANDLE WorkerThread;
extern HFONT DrawTextFont;

struct DirectoryPath {
  wchar_t wide[MAX_PATH];
  char ansi[MAX_PATH];
};
extern DirectoryPath OpenDirectory, SaveDirectory, LogDirectory;

static_assert(AppMessageBase == WM_APP, "private messages are offsets from WM_APP");

// Runs the whole program: start-up, the main window, the message loop and
// shut-down. Returns the process exit code. `files` are the pictures named on
// the command line (UTF-16), opened as if dropped on the main window.
int RunFramework(HINSTANCE instance, int fileCount, wchar_t** files);

// Puts every process-wide record that start-up clears back to its start
// value (the README's table of process-wide records says which), so that a
// framework started again in the same process starts as a fresh one would.
// RunFramework calls it first, before any thread of the framework runs.
void ResetProcessState();

// The pictures named on the command line, kept for the main window.
extern int StartupFileCount;
extern wchar_t** StartupFiles;
extern bool StartupFilesJoined;  // they open as one picture, side by side

// ---------------------------------------------------------------- helpers
// The ANSI text conversions, the clock and the menu helpers have headers of
// their own, included above.
void SetStatusText(const char* text);
void RestoreStatusText();  // "%d-bit color"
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

// Start, Stop and Exit, wherever they are chosen.
void RequestStart();
void RequestStop();
void ExitProgram();

// ---------------------------------------------------------------- worker and mailbox
DWORD WINAPI WorkerMain(LPVOID);
void ServeRequest();
void PumpMessages();
void PumpDialogMessages();
// Pumps the calling thread's dialog messages for up to ms milliseconds:
// 0 when the time has passed, 1 once Stop is requested, 2 once `until`
// (when given) returns true.
int PumpWhileWaiting(int ms, bool (*until)());
// True once Exit was asked: the worker leaves its loop and serves no request.
inline bool WorkerGone() { return ExitRequested(); }

// The creation's result; `made`, when given, gets the new image's window
// (null when none was made).
int RequestCreateImage(int index, const char* title, int width, int height, int depth, HWND* made = nullptr);
void RequestUpdateImage(int index);
// Loads into slot `index` only while it still shows `window`, the window its
// creation made (a run may have freed or remade the slot meanwhile); the
// load's result, or 2 when the slot is no longer that image.
int RequestLoadImage(int index, HWND window, const char* path, const wchar_t* widePath = nullptr);
// The same for files joined side by side (each top-left in a cell of the largest size).
int RequestLoadJoinedImage(int index, HWND window, const wchar_t* const* paths, int count);
// Copies the bitmap (ownership passes) into the new image `index` and gives
// back the selection its creation took.
void RequestPasteBitmap(int index, HBITMAP bitmap);
void RequestOpenTextWindow(int index);
void RequestOpenInputBox(int items);
void RequestOpenButtonBox(int columns, int rows);
// Runs the Image Window, Input Box or Button Box dialogue (by its command
// id) on the worker and waits until it has ended.
void RequestDialogue(int command);
// The worker's side of it.
void RunMainDialogue(int command);

// ---------------------------------------------------------------- snapping
void RebuildEdgeList();
void SnapMovingRect(RECT* moving, HWND window);
// The common sizing rule of windows that keep their size.
void KeepWindowSize(RECT* sizing, HWND window);
