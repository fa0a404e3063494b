// The request mailbox: the main thread's posters and the worker's hand-over.
// What each request does lives with the code that wires the subsystems
// together (core/app/worker_requests_win.cpp).
#include "core/mailbox_win.h"

#include "core/foreground_win.h"
#include "core/fresh_record.h"
#include "core/message_pumps_win.h"
#include "core/message_wait_win.h"
#include "core/runtime_state.h"

RequestMailbox Mailbox;

void ResetMailbox() { MakeAfresh(Mailbox); }

// ---------------------------------------------------------------- the worker's side

void ServeRequest() {
  const int code = Mailbox.code.load(std::memory_order_acquire);
  if (code == RequestNone) return;
  // A request goes on with what a person just did on the main window: a
  // window it opens (activated as it is created) or brings forward takes
  // the keyboard focus from there. Requests come without a message, so the
  // worker's message time may be older than that person's click.
  TakeCurrentMessageTime();
  switch (code) {
    case RequestCodeCreateImage: ServeCreateImage(Mailbox.createImage); break;
    case RequestCodeUpdateImage: ServeUpdateImage(Mailbox.updateImage); break;
    case RequestCodeLoadImage: ServeLoadImage(Mailbox.loadImage); break;
    case RequestCodePasteBitmap: ServePasteBitmap(Mailbox.pasteBitmap); break;
    case RequestCodeOpenTextWindow: ServeOpenTextWindow(Mailbox.openTextWindow); break;
    case RequestCodeDialogue: ServeDialogue(Mailbox.dialogue); break;
    default: return;  // not a request: left in place
  }
  Mailbox.done.store(1, std::memory_order_release);
  Mailbox.code.store(RequestNone, std::memory_order_release);
  WakeMainThread();
}

// ---------------------------------------------------------------- posters (main thread)
namespace {

// Pumps the main thread's messages until `served` holds; false when the
// worker left (or Exit came) first: nothing will serve the mailbox then.
template <typename Served>
bool WaitPumping(Served served) {
  for (;;) {
    if (served()) return true;
    if (ExitRequested()) return false;
    PumpMessages();
    if (served()) return true;
    if (ExitRequested()) return false;
    SleepUntilWoken(INFINITE);  // the worker wakes this thread when it serves
  }
}

// Waits for the mailbox to be empty; false when no worker will ever empty it.
bool WaitForEmptyMailbox() {
  return WaitPumping([] { return Mailbox.code.load(std::memory_order_acquire) == RequestNone; }) &&
         !ExitRequested();
}

enum class Posted { Served, NotPosted, Unanswered };

// Puts `request` into its place in the mailbox, hands it to the worker and
// waits until it is served (`request` then holds its answer) or the worker
// has left.
template <typename Request>
Posted Post(RequestCode code, Request RequestMailbox::*place, Request& request) {
  if (!WaitForEmptyMailbox()) return Posted::NotPosted;
  Mailbox.*place = request;
  Mailbox.done.store(0, std::memory_order_release);
  Mailbox.code.store(code, std::memory_order_release);
  WakeWorker();
  if (!WaitPumping([] { return Mailbox.done.load(std::memory_order_acquire) != 0; })) return Posted::Unanswered;
  request = Mailbox.*place;
  return Posted::Served;
}

}  // namespace

int RequestCreateImage(int slot, const char* title, int width, int height, int depth, HWND* made) {
  CreateImageRequest request{.slot = slot, .title = title, .width = width, .height = height, .depth = depth};
  const bool served = Post(RequestCodeCreateImage, &RequestMailbox::createImage, request) == Posted::Served;
  if (made) *made = served && request.result == 0 ? request.window : nullptr;
  return served ? request.result : NeverServed;
}

void RequestUpdateImage(int slot) {
  UpdateImageRequest request{.slot = slot};
  Post(RequestCodeUpdateImage, &RequestMailbox::updateImage, request);
}

// The poster waits until the load is served, so the names outlive it.
int RequestLoadFiles(int slot, HWND window, const wchar_t* const* paths, int count) {
  LoadImageRequest request{.slot = slot, .window = window, .paths = paths, .count = count};
  return Post(RequestCodeLoadImage, &RequestMailbox::loadImage, request) == Posted::Served ? request.result
                                                                                          : NeverServed;
}

void RequestPasteBitmap(int slot, HBITMAP bitmap) {
  PasteBitmapRequest request{.slot = slot, .bitmap = bitmap};
  // Once posted the bitmap is the worker's, served or not.
  if (Post(RequestCodePasteBitmap, &RequestMailbox::pasteBitmap, request) == Posted::NotPosted) DeleteObject(bitmap);
}

// An open window is brought forward by the worker too: from this thread the
// X focus would not follow (see BringToFront).
void RequestOpenTextWindow(int slot) {
  OpenTextWindowRequest request{.slot = slot};
  Post(RequestCodeOpenTextWindow, &RequestMailbox::openTextWindow, request);
}

void RequestDialogue(int command) {
  DialogueRequest request{.command = command};
  Post(RequestCodeDialogue, &RequestMailbox::dialogue, request);
}

// ---------------------------------------------------------------- the command guard

namespace {
// Held by the main window's commands and by drops (one at a time); the
// worker reads it before it begins a run.
std::atomic<bool> CommandGuardHeld{false};
}  // namespace

MainCommandGuard::MainCommandGuard() : taken_(!CommandGuardHeld.exchange(true)) {}
MainCommandGuard::~MainCommandGuard() {
  if (!taken_) return;
  CommandGuardHeld = false;
  WakeWorker();  // a Start chosen meanwhile waits for this
}

bool MainCommandRunning() { return CommandGuardHeld.load(); }
