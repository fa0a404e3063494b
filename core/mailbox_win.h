// The request mailbox: how the main thread asks the worker for what only the
// worker may do (create, fill or repaint its windows, run a dialogue in its
// text window), one request at a time.
//
// The main thread writes a request's record, then its code (release), wakes
// the worker and waits, pumping its own messages. The worker, while idle
// and never during a run, reads the code (acquire), does the request's work
// and sets `done`, then clears the code and wakes the main thread.
//
// The main window's commands and its drops hold `MainCommandGuard` while
// they post: a poster keeps handling messages while it waits, so without it
// a second command could take over the one slot before the first one had
// read its answer.
#pragma once

#include <windows.h>

#include <atomic>

// The request codes, main thread to worker.
enum RequestCode : int {
  RequestNone = 0,
  RequestCodeCreateImage = 9001,
  RequestCodeUpdateImage = 9002,
  RequestCodeLoadImage = 9003,
  RequestCodePasteBitmap = 9004,
  RequestCodeOpenTextWindow = 9005,
  RequestCodeDialogue = 9008,  // a main-window dialogue, run where the text windows live
};

// ---------------------------------------------------------------- one record per request
// A new 32-bit or 8-bit image at the screen's default place, at 100 %.
struct CreateImageRequest {
  int slot = 0;
  const char* title = nullptr;
  int width = 0, height = 0, depth = 0;
  int result = 0;          // the creation's result (4: no such slot)
  HWND window = nullptr;   // the new image's window, null when none was made
};
struct UpdateImageRequest {
  int slot = 0;
};
// Files loaded at (0, 0) into the image their creation made: `window` is the
// window the slot must still show (a run may have freed or remade it).
struct LoadImageRequest {
  int slot = 0;
  HWND window = nullptr;
  const wchar_t* const* paths = nullptr;  // several: joined side by side
  int count = 0;
  int result = 0;  // the load's result, or 2 when the slot is no longer that image
};
struct PasteBitmapRequest {
  int slot = 0;
  HBITMAP bitmap = nullptr;  // ownership passes to the worker
};
struct OpenTextWindowRequest {
  int slot = 0;
};
// The Image Window, Input Box or Button Box dialogue, by its command id.
struct DialogueRequest {
  int command = 0;
};

// The one slot. The records are plain: each is written before the release
// store of `code` and read after the worker's acquire load of it, and the
// answer fields pass back the same way through `done`.
struct RequestMailbox {
  std::atomic<int> code{RequestNone};
  std::atomic<int> done{1};
  CreateImageRequest createImage;
  UpdateImageRequest updateImage;
  LoadImageRequest loadImage;
  PasteBitmapRequest pasteBitmap;
  OpenTextWindowRequest openTextWindow;
  DialogueRequest dialogue;
};
extern RequestMailbox Mailbox;

// Empties the mailbox (a framework started again).
void ResetMailbox();

// ---------------------------------------------------------------- posters (main thread)
// Each waits for the mailbox to be empty, posts and waits until the worker
// has served the request; when the worker leaves (Exit) first, it gives up:
// the results are then NeverServed.
constexpr int NeverServed = -1;
// The creation's result; `made`, when given, gets the new image's window
// (null when none was made).
int RequestCreateImage(int slot, const char* title, int width, int height, int depth, HWND* made = nullptr);
void RequestUpdateImage(int slot);
// Loads the files (one, or several joined side by side, each top-left in a
// cell of the largest size) into slot `slot` only while it still shows
// `window`; the load's result, or 2 when the slot is no longer that image.
int RequestLoadFiles(int slot, HWND window, const wchar_t* const* paths, int count);
// Copies the bitmap (ownership passes) into the new image `slot` and gives
// back the selection its creation took.
void RequestPasteBitmap(int slot, HBITMAP bitmap);
// Opens text window `slot`, or brings it forward when it is open.
void RequestOpenTextWindow(int slot);
// Runs the Image Window, Input Box or Button Box dialogue (by its command
// id) on the worker and waits until it has ended.
void RequestDialogue(int command);

// ---------------------------------------------------------------- the worker's side
// Serves the waiting request, if any (worker, while idle).
void ServeRequest();
// The work of each request, done on the worker by the layer that wires the
// subsystems together (core/app/worker_requests_win.cpp).
void ServeCreateImage(CreateImageRequest& request);
void ServeUpdateImage(const UpdateImageRequest& request);
void ServeLoadImage(LoadImageRequest& request);
void ServePasteBitmap(const PasteBitmapRequest& request);
void ServeOpenTextWindow(const OpenTextWindowRequest& request);
void ServeDialogue(const DialogueRequest& request);

// ---------------------------------------------------------------- the command guard (main thread)
// Held by a main-window command or a drop while it runs. Only the first
// holder gets it: the others do nothing.
class MainCommandGuard {
 public:
  MainCommandGuard();
  ~MainCommandGuard();  // releasing wakes the worker: a Start may wait for it
  MainCommandGuard(const MainCommandGuard&) = delete;
  MainCommandGuard& operator=(const MainCommandGuard&) = delete;
  bool taken() const { return taken_; }

 private:
  bool taken_;
};
// True while a main window command, or a drop, holds the guard (waiting for
// the worker or for typed input). Either thread: the worker begins no run
// meanwhile, since a run that began between a drop's creation and its load
// would see an empty picture.
bool MainCommandRunning();
