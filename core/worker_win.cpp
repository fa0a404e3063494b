// The worker thread, the request mailbox and the two message pumps.
#include "core/framework_win.h"

#include <shellapi.h>
#include "core/main_commands_win.h"
#include "core/message_wait_win.h"
#include "core/subsystems_win.h"
#include "image/image_clipboard_win.h"
#include "image/slot_table.h"
#include "qorlib.h"

namespace {

// A nested pump must not swallow the quit message that ends the main loop.
bool TakeMessage(MSG& msg) {
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  // Posting the quit message again leaves it for the outer loop to find. Returning false also ends
  // the caller's loop, which would otherwise take the reposted message again and again.
  if (msg.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  return true;
}

// The null test comes first because a box need not be open. A true result means IsDialogMessageW
// has already translated and dispatched the message, so the caller must not dispatch it again.
bool IsDialogMessageFor(HWND box, MSG& msg) { return box && IsDialogMessageW(box, &msg); }

void DropTypedKeys() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
}

}  // namespace

void PumpMessages() {
  MSG msg;
  while (TakeMessage(msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void PumpDialogMessages() {
  MSG msg;
  while (TakeMessage(msg)) {
    if (IsDialogMessageFor(InputBoxWindow(), msg)) continue;
    if (IsDialogMessageFor(ButtonBoxWindow(), msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

namespace {

// One Start: false when Exit came, and the worker leaves its loop.
bool RunOnce() {
  // A send to the main thread, which serves it even inside Exit's wait:
  // Exit may come meanwhile, and then wins over this Start.
  DragAcceptFiles(MainWindow, FALSE);
  if (!BeginRun()) {  // Exit or Stop came first: the user main function is never entered
    if (ExitRequested()) return false;
    DragAcceptFiles(MainWindow, TRUE);
    return true;
  }
  UserMain();
  // Keys typed into the worker's windows while the run took no messages
  // were meant for that run: S, C, X or Esc must not act after it.
  DropTypedKeys();
  if (!EndRun()) return false;  // Exit during the run: the phase stays Running or Stopping
  DragAcceptFiles(MainWindow, TRUE);
  return true;
}

}  // namespace

DWORD WINAPI WorkerMain(LPVOID) {
  NoteWorkerThread();
  UserSetup();
  RebuildEdgeList();
  while (!ExitRequested()) {
    PumpDialogMessages();
    if (Mailbox.code.load(std::memory_order_acquire) != 0) ServeRequest();
    // A Start waits while a main window command or a drop runs: it may be
    // between two of its requests (a picture's window made, its pixels not
    // yet loaded), and a run would keep the rest from being served.
    if (CurrentRunPhase() == RunPhase::Starting && !MainCommandRunning()) {
      if (!RunOnce()) break;
      continue;  // look again before sleeping: a request may have waited for the run's end
    }
    // A message, a request, a Start or an Exit wakes the worker. A wait
    // inside a command dispatched above (a pick, a line input) may have
    // taken Exit's wake already: look once more before sleeping.
    if (ExitRequested()) break;
    SleepUntilWoken(INFINITE);
  }
  MarkWorkerLeft();
  WakeMainThread();
  // Only what Exit's wait may be sending: a command posted before Exit (a
  // Load, Start Log) must not act after it.
  AnswerSentMessages();
  return 0;
}

void ServeRequest() {
  const int code = Mailbox.code.load(std::memory_order_acquire);
  RequestMailbox& m = Mailbox;
  // A request goes on with what a person just did on the main window: a
  // window it opens (activated as it is created) or brings forward takes
  // the keyboard focus from there. Requests come without a message, so the
  // worker's message time may be older than that person's click.
  if (code == 0) return;
  TakeCurrentMessageTime();
  switch (code) {
    case RequestCodeCreateImage:
      m.result = m.index >= 256 || m.index < 0
                     ? 4
                     : CreateImageSlot(m.index, m.title, m.x, m.y, m.width, m.height, m.depth, 1, m.zoom);
      m.window = m.result == 0 ? UsedImageWindow(m.index) : nullptr;
      break;
    case RequestCodeUpdateImage: QOR_UpdateImage(m.index); break;
    case RequestCodeLoadImage:
      // The selection belongs to this thread: select, load and restore here,
      // and only into the image the creation made.
      if (!m.window || UsedImageWindow(m.index) != m.window) {
        m.result = 2;
        break;
      }
      QOR_SelectImage(m.index);
      m.result = LoadImageIntoCurrent(m.path, m.widePaths, m.widePathCount, m.x, m.y);
      RestoreImageSelection();
      break;
    case RequestCodePasteBitmap:
      CopyBitmapToImage(m.index, static_cast<HBITMAP>(m.bitmap));
      break;
    case RequestCodeOpenTextWindow:
      if (m.index >= 0 && m.index < 256 && QOR_OpenTextWindow(m.index, -1, -1, -1, -1) == 1)
        BringToFront(UsedTextWindow(m.index));
      break;
    case RequestCodeOpenInputBox: ReopenInputBox(m.index); break;
    case RequestCodeOpenButtonBox: ReopenButtonBox(m.width, m.height); break;
    case RequestCodeDialogue: RunMainDialogue(m.index); break;
    default: return;  // not a request: left in place
  }
  m.done.store(1, std::memory_order_release);
  m.code.store(0, std::memory_order_release);
  WakeMainThread();
}

// ---------------------------------------------------------------- posters (main thread)
namespace {

constexpr int NeverServed = -1;

// Pumps the main thread's messages until `served` holds; false when the
// worker left (or Exit came) first: nothing will serve the mailbox then.
template <typename Served>
bool WaitPumping(Served served) {
  for (;;) {
    if (served()) return true;
    if (WorkerGone()) return false;
    PumpMessages();
    if (served()) return true;
    if (WorkerGone()) return false;
    SleepUntilWoken(INFINITE);  // the worker wakes this thread when it serves
  }
}

// Waits for the mailbox to be empty; false when no worker will ever empty it.
bool WaitForEmptyMailbox() {
  return WaitPumping([] { return Mailbox.code.load(std::memory_order_acquire) == 0; }) && !WorkerGone();
}

// Hands the filled-in mailbox to the worker and waits until it is served or
// the worker has left. Returns the result field, or NeverServed.
int Post(int code) {
  Mailbox.done.store(0, std::memory_order_release);
  Mailbox.code.store(code, std::memory_order_release);
  WakeWorker();
  if (!WaitPumping([] { return Mailbox.done.load(std::memory_order_acquire) != 0; })) return NeverServed;
  return Mailbox.result;
}

}  // namespace

int RequestCreateImage(int index, const char* title, int width, int height, int depth, HWND* made) {
  if (!WaitForEmptyMailbox()) return NeverServed;
  Mailbox.index = index;
  Mailbox.title = title;
  Mailbox.x = Mailbox.y = -1;
  Mailbox.width = width;
  Mailbox.height = height;
  Mailbox.depth = depth;
  Mailbox.zoom = 100;
  Mailbox.window = nullptr;
  const int result = Post(RequestCodeCreateImage);
  if (made) *made = result == 0 ? static_cast<HWND>(Mailbox.window) : nullptr;
  return result;
}

void RequestUpdateImage(int index) {
  if (!WaitForEmptyMailbox()) return;
  Mailbox.index = index;
  Post(RequestCodeUpdateImage);
}

namespace {

// Request 9003 with an ANSI name, wide names, or both; the poster waits
// until it is served, so the names outlive it.
int PostLoad(int index, HWND window, const char* path, const wchar_t* const* widePaths, int count) {
  if (!WaitForEmptyMailbox()) return NeverServed;
  Mailbox.index = index;
  Mailbox.window = window;
  Mailbox.path = path;
  Mailbox.widePaths = widePaths;
  Mailbox.widePathCount = count;
  Mailbox.x = Mailbox.y = 0;
  return Post(RequestCodeLoadImage);
}

}  // namespace

int RequestLoadImage(int index, HWND window, const char* path, const wchar_t* widePath) {
  return PostLoad(index, window, path, widePath ? &widePath : nullptr, widePath ? 1 : 0);
}

int RequestLoadJoinedImage(int index, HWND window, const wchar_t* const* paths, int count) {
  return PostLoad(index, window, nullptr, paths, count);
}

void RequestPasteBitmap(int index, HBITMAP bitmap) {
  // With no worker to take the bitmap it is released here. A served request passes it to
  // CopyBitmapToImage, which takes ownership.
  if (!WaitForEmptyMailbox()) {
    DeleteObject(bitmap);
    return;
  }
  Mailbox.index = index;
  Mailbox.bitmap = bitmap;
  Post(RequestCodePasteBitmap);
}

// An open window is brought forward by the worker too: from this thread the
// X focus would not follow (see BringToFront).
void RequestOpenTextWindow(int index) {
  if (!WaitForEmptyMailbox()) return;
  Mailbox.index = index;
  Mailbox.x = Mailbox.y = Mailbox.width = Mailbox.height = -1;
  Post(RequestCodeOpenTextWindow);
}

void RequestOpenInputBox(int items) {
  if (!WaitForEmptyMailbox()) return;
  Mailbox.x = Mailbox.y = 0;
  Mailbox.index = items;
  Post(RequestCodeOpenInputBox);
}

void RequestOpenButtonBox(int columns, int rows) {
  if (!WaitForEmptyMailbox()) return;
  Mailbox.x = Mailbox.y = 0;
  Mailbox.width = columns;
  Mailbox.height = rows;
  Post(RequestCodeOpenButtonBox);
}

void RequestDialogue(int command) {
  if (!WaitForEmptyMailbox()) return;
  Mailbox.index = command;
  Post(RequestCodeDialogue);
}
