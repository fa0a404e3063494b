// Values the main thread and the worker thread share. Each has one writer at
// a time; the mailbox code is the hand-over marker (written last, cleared last).
#pragma once

#include <atomic>
#include <cstdint>

#include "core/commands.h"

struct RunControl {
  std::atomic<int> startRequested{0};  // main sets 1 (Start); worker clears
  std::atomic<int> running{0};         // worker only
  std::atomic<int> stopRequested{0};   // main sets 1 (Stop, Exit); worker clears per run
  std::atomic<int> quitState{0};       // 0 running, 1 exit requested, 2 worker finished
};
extern RunControl RunState;

// One-slot mailbox from the main thread (the only poster) to the worker.
// The argument fields are plain: they are written before the release store of
// `code` and read after the worker's acquire load of it.
struct RequestMailbox {
  std::atomic<int> code{0};
  std::atomic<int> done{1};
  int index = 0;
  const char* title = nullptr;
  const char* path = nullptr;
  // The real names of a dropped file, when known, or of the files that are
  // joined side by side into one picture.
  const wchar_t* const* widePaths = nullptr;
  int widePathCount = 0;
  void* bitmap = nullptr;             // HBITMAP; ownership passes to the worker
  int x = 0, y = 0;
  int width = 0, height = 0;
  int zoom = 0;
  int depth = 0;
  int result = 0;
};
extern RequestMailbox Mailbox;

// Which text window a line input is reading (0 = none waiting); Exit clears it.
extern std::atomic<intptr_t> LineInputOwner;

// The worker's windows as the main thread may see them. The worker owns its
// windows and the records that describe them (image and text slots, the two
// boxes) and keeps those plain; it publishes a window's handle here once the
// window exists and withdraws it before destroying the window. The main
// thread reads only this when it rebuilds the edge list or offers messages
// to the boxes. A handle read here may belong to a
// window closed just after: calls made with it then fail harmlessly.
struct SharedWindowTable {
  static constexpr int Slots = 256;
  std::atomic<void*> image[Slots];  // HWND of each image slot's window
  std::atomic<void*> text[Slots];   // HWND of each text slot's window
  std::atomic<void*> inputBox;
  std::atomic<void*> buttonBox;
};
extern SharedWindowTable SharedWindows;

// Clears everything above to its start-up value.
void ResetRuntimeState();
