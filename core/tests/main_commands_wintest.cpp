// The main window's popup and its own commands, with the real framework:
// Paste through the mailbox, the dialogues typed into a text window, and
// drops meeting them. They use the display's one clipboard or show popups on
// it: Serial.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "boxes/boxes_win.h"
#include "core/app/main_commands_win.h"
#include "image/tests/dib_fixture.h"
#include "core/tests/framework_fixture.h"
#include "image/slot_table.h"
#include "image/tests/picture_fixture.h"
#include "qorlib.h"
#include "text/text_win.h"
#include "tools/picking_win.h"

namespace {

using dib_fixture::Block;
using dib_fixture::PutBlock;

// A w x h picture at 24 bits, bottom-up, of the colour `colour(x, y)`.
std::vector<uint8_t> Picture(int w, int h, uint32_t (*colour)(int, int)) {
  const int stride = (3 * w + 3) & ~3;
  std::vector<uint8_t> rows(static_cast<size_t>(stride) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rows[(h - 1 - y) * stride + 3 * x];
      const uint32_t c = colour(x, y);
      p[0] = c & 0xFF;
      p[1] = c >> 8 & 0xFF;
      p[2] = c >> 16 & 0xFF;
    }
  return Block(w, h, 24, BI_RGB, {}, rows);
}

uint32_t Gradient(int x, int y) { return static_cast<uint32_t>((x * 40) << 16 | (y * 60) << 8 | 0x33); }

std::string Title(int slot) {
  return IsImage(slot) && ImageSlots[slot].title ? ImageSlots[slot].title : "<none>";
}

class MainCommandsSerial : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    StartFramework();
  }

  // Returns once the main window's commands chosen so far have ended.
  void WaitForCommands() {
    SyncMainThread();  // each has begun: this is handled inside its wait or after it
    ASSERT_TRUE(WaitFor([] { return !MainCommandRunning(); })) << "a command still runs";
  }
  // Runs a command of the main window and waits until it has ended.
  void RunCommand(int id) {
    Command(id);
    WaitForCommands();
  }
  // Presses a key in the main window, with Ctrl held on its thread or not,
  // and waits until the command it posted (if any) has ended.
  void PressKey(WPARAM key, bool ctrl) {
    OnMainThread([=] { HoldControl(ctrl); });
    PostMessageW(MainWindow, WM_KEYDOWN, key, 0);
    SyncMainThread();  // the key is handled: the command it posts queues behind this sync
    WaitForCommands();
    OnMainThread([] { HoldControl(false); });
  }
};

TEST_F(MainCommandsSerial, CtrlVOpensThePictureInTheLowestFreeSlotAndKeepsTheSelection) {
  OnWorker([] {
    ASSERT_EQ(QOR_CreateImage(0, "taken", 0, 0, 50, 50, 100), 0);
    ASSERT_EQ(QOR_CreateImage(2, "taken too", 0, 0, 50, 50, 100), 0);
    QOR_SelectImage(0);
  });
  const uint64_t history = FromWorker<uint64_t>([] { return qor_internal::SelectionHistory; });
  ASSERT_TRUE(PutBlock(CF_DIB, Picture(6, 4, Gradient)));
  PressKey('V', true);
  OnWorker([&] {
    EXPECT_EQ(Title(1), "001");
    EXPECT_EQ(ImageSlots[1].width, 6);
    EXPECT_EQ(ImageSlots[1].height, 4);
    EXPECT_EQ(ImageSlots[1].bits, 32);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(ImageBits[1][y * 6 + x], Gradient(x, y)) << x << "," << y;
    EXPECT_EQ(CurrentImage, 0) << "the selection before the paste is back";
    EXPECT_EQ(qor_internal::SelectionHistory, history);
  });
}

// Ctrl+W is Window Info in the current text window: the layout's source
// goes to the clipboard. Without Ctrl, V and W do nothing, nor does Ctrl
// with another key.
TEST_F(MainCommandsSerial, CtrlWPutsTheLayoutSourceOnTheClipboardAndOtherKeysDoNothing) {
  OnWorker([] {
    ASSERT_EQ(QOR_OpenTextWindow(0, 0, 0, 198, 198), 0);
    ASSERT_EQ(QOR_CreateImage(1, "work", 0, 300, 160, 120, 100), 0);
  });
  ASSERT_TRUE(SetClipboardTextForTest("what the user had"));
  PressKey('W', false);
  PressKey('S', true);
  ASSERT_TRUE(PutBlock(CF_DIB, Picture(6, 4, Gradient)));
  PressKey('V', false);
  ASSERT_TRUE(SyncWorker());
  EXPECT_FALSE(IsImage(0)) << "V without Ctrl pasted";
  EXPECT_EQ(Program.runsStarted.load(), 0) << "Ctrl+S started a run";
  ASSERT_TRUE(SetClipboardTextForTest("what the user had"));
  PressKey('W', true);
  ASSERT_TRUE(SyncWorker());  // the text window's Window Info has run
  EXPECT_EQ(ClipboardTextForTest(),
            "\t// QORLIB --- Automatic Source Generator\n"
            "\t// [Image Window]\n"
            "\tQOR_CreateImage(1,\"work\",0,300,160,120,100);\n"
            "\t// [Text Window]\n"
            "\tQOR_OpenTextWindow(0,0,0,198,198);\n"
            "\tQOR_SetForeground(QORMAINWINDOW);\n");
}

// The second Ctrl+V is handled inside the first one's wait for the worker.
TEST_F(MainCommandsSerial, ASecondPasteWhileTheFirstWaitsDoesNothing) {
  OnWorker([] {
    ASSERT_EQ(QOR_CreateImage(0, "taken", 0, 0, 50, 50, 100), 0);
    for (int i = 0; i < 50 * 50; ++i) ImageBits[0][i] = 0x00ABCDEFu;
  });
  ASSERT_TRUE(PutBlock(CF_DIB, Picture(6, 4, Gradient)));
  Command(CommandMainPaste);
  Command(CommandMainPaste);
  WaitForCommands();
  OnWorker([] {
    for (int i = 0; i < 50 * 50; ++i) ASSERT_EQ(ImageBits[0][i], 0x00ABCDEFu) << "the image in use kept its pixels";
    EXPECT_EQ(ImageBits[1][0], Gradient(0, 0));
    EXPECT_FALSE(IsImage(2));
  });
}

// The handle number of a brush made and deleted at once: it stays flat while
// no GDI object leaks and climbs with each one that does (the object count
// of the process cannot be read under Wine).
unsigned FreshGdiHandleNumber() {
  HBRUSH probe = CreateSolidBrush(RGB(1, 2, 3));
  const auto number = static_cast<unsigned>(reinterpret_cast<uintptr_t>(probe) & 0xFFFF);
  DeleteObject(probe);
  return number;
}

TEST_F(MainCommandsSerial, PasteWithEverySlotInUseOpensNothingAndDeletesTheBitmap) {
  static std::vector<uint32_t> pixels(256);
  OnWorker([] {
    for (int slot = 0; slot < ImageSlotCount; ++slot) ASSERT_EQ(QOR_AttachImageBuffer(slot, 32, 1, 1, &pixels[slot]), 0);
  });
  ASSERT_TRUE(PutBlock(CF_DIB, Block(16, 16, 24, BI_RGB, {}, std::vector<uint8_t>(16 * 16 * 3, 0x40))));
  auto paste = [&] { RunCommand(CommandMainPaste); };
  paste();  // the first read may keep what the system caches
  const unsigned before = FreshGdiHandleNumber();
  constexpr unsigned Pastes = 60;
  for (unsigned i = 0; i < Pastes; ++i) paste();
  EXPECT_LT((FreshGdiHandleNumber() - before) & 0xFFFF, Pastes / 2) << "pasted bitmaps were not deleted";
  OnWorker([] {
    for (int slot = 0; slot < ImageSlotCount; ++slot) {
      EXPECT_EQ(ImageSlots[slot].window, nullptr) << slot;
      QOR_DetachImageBuffer(slot);
    }
  });
}

TEST_F(MainCommandsSerial, APasteRequestGoesToItsSlotOnly) {
  auto red = [] {
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(screen, 2, 2);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, b);
    RECT all{0, 0, 2, 2};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return b;
  };
  OnWorker([] {
    ASSERT_EQ(QOR_CreateImage(3, "before", 0, 0, 50, 50, 100), 0);
    ASSERT_EQ(QOR_CreateImage(4, "made for the paste", 0, 0, 50, 50, 100), 0);
    QOR_SelectImage(3);  // as a run between the creation and the paste might
  });
  HBITMAP first = red();
  OnMainThread([&] { RequestPasteBitmap(4, first); });
  OnWorker([] {
    EXPECT_EQ(ImageBits[4][0], 0xFF0000u);
    EXPECT_EQ(ImageBits[3][0], 0u) << "the current image was left alone";
    EXPECT_EQ(CurrentImage, 3);
  });
  EXPECT_EQ(GetObjectType(first), 0u) << "the worker deleted the bitmap";

  HBITMAP second = red();
  OnMainThread([&] { RequestPasteBitmap(7, second); });  // a free slot
  EXPECT_EQ(GetObjectType(second), 0u);
  OnWorker([] {
    EXPECT_FALSE(IsImage(7));
    EXPECT_EQ(CurrentImage, 3);
  });
}

struct PopupItem {
  std::wstring text;
  UINT id;
  bool greyed;
};

// Opens the main window's popup with a right press, reads it and closes it.
// Empty when no popup showed.
std::vector<PopupItem> PopupAfterRightPress(UINT message = WM_RBUTTONDOWN, WPARAM hit = 0) {
  std::vector<PopupItem> items;
  PostMessageW(MainWindow, message, hit, MAKELPARAM(10, 10));
  HWND popup = WaitForPopupMenu(1500);
  if (!popup) return items;
  HMENU menu = MenuOfPopup(popup);
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    items.push_back({text, GetMenuItemID(menu, i), (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0});
  }
  PostMessageW(MainWindow, WM_CANCELMODE, 0, 0);
  SendMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
  WaitForPopupMenuGone(2000);
  return items;
}

std::vector<bool> Greyed(const std::vector<PopupItem>& items) {
  std::vector<bool> g;
  for (const PopupItem& i : items) g.push_back(i.greyed);
  return g;
}

TEST_F(MainCommandsSerial, PopupGreysWhileARunOrALineInputIsInProgressAndStaysShutWhilePicking) {
  const std::vector<PopupItem> idle = PopupAfterRightPress();
  const std::vector<std::wstring> texts = {L"Paste\tCtrl+V", L"", L"Start", L"Stop", L"E&xit", L"",
                                           L"Image Window", L"Text Window", L"Input Box", L"Button Box", L"",
                                           L"&Window Info.\tCtrl+W"};
  const std::vector<UINT> ids = {CommandMainPaste,      0, CommandStart, CommandStop, CommandExit, 0,
                                 CommandNewImageWindow, CommandNewTextWindow, CommandNewInputBox,
                                 CommandNewButtonBox,   0, CommandWindowInfo};
  ASSERT_EQ(idle.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(idle[i].text, texts[i]) << i;
    if (ids[i]) {
      EXPECT_EQ(idle[i].id, ids[i]) << i;
    }
  }
  EXPECT_EQ(Greyed(idle), std::vector<bool>(12, false));
  // The caption and the menu bar open it too.
  EXPECT_EQ(PopupAfterRightPress(WM_NCRBUTTONDOWN, HTCAPTION).size(), 12u);
  EXPECT_EQ(PopupAfterRightPress(WM_NCRBUTTONDOWN, HTMENU).size(), 12u);

  const std::vector<bool> busy = {true, false, true, false, false, false, true, true, true, true, false, true};
  std::atomic<int> release{0};
  StartRun([&] {
    while (!release.load()) Sleep(5);
  });
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  EXPECT_EQ(Greyed(PopupAfterRightPress()), busy) << "during a run";
  // Ctrl+V during the run: the command checks again, whatever posted it.
  ASSERT_TRUE(PutBlock(CF_DIB, Picture(2, 2, Gradient)));
  RunCommand(CommandMainPaste);
  release = 1;
  ASSERT_TRUE(WaitForRunEnd());
  SyncMainThread();
  EXPECT_FALSE(IsImage(0)) << "no paste during the run";

  Command(CommandNewImageWindow);  // waits for a typed width on this thread
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() != 0; }, 5000));
  EXPECT_EQ(Greyed(PopupAfterRightPress()), busy) << "during a line input";
  TypePromptAnswer("");
  TypePromptAnswer("");
  TypePromptAnswer("16");
  WaitForCommands();

  release = 0;
  int x = 0, y = 0;
  StartRun([&] {
    ASSERT_EQ(QOR_CreateImage(0, "target", 0, 0, 200, 150, 100), 0);
    PickPoint(0, x, y);
    while (!release.load()) Sleep(5);
  });
  ASSERT_TRUE(WaitFor([] { return PickMode.load() == 1; }));
  EXPECT_TRUE(PopupAfterRightPress().empty()) << "no popup while a picker waits";
  PostMessageW(static_cast<HWND>(ImageSlots[0].window), WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));  // cancels
  release = 1;
  ASSERT_TRUE(WaitForRunEnd());
}

TEST_F(MainCommandsSerial, ImageWindowDialogueCreatesOnlyThirtyTwoOrEightBits) {
  RunDialogue(CommandNewImageWindow, {"10", "10", "16"});
  EXPECT_FALSE(IsImage(0));
  RunDialogue(CommandNewImageWindow, {"  10", "+10x", "32"});
  OnWorker([] {
    EXPECT_EQ(Title(0), "000");
    EXPECT_EQ(ImageSlots[0].width, 10);
    EXPECT_EQ(ImageSlots[0].height, 10);
    EXPECT_EQ(ImageSlots[0].bits, 32);
  });
  RunDialogue(CommandNewImageWindow, {"7", "5", "8"});
  OnWorker([] {
    EXPECT_EQ(Title(1), "001");
    EXPECT_EQ(ImageSlots[1].bits, 8);
  });
}

// With every slot in use the dialogue asks its three questions and ends
// without touching any slot; once one is free, however high, it is taken.
TEST_F(MainCommandsSerial, ImageWindowDialogueWithEverySlotInUseCreatesNothing) {
  static std::vector<uint32_t> pixels(256);
  OnWorker([] {
    for (int slot = 0; slot < ImageSlotCount; ++slot) ASSERT_EQ(QOR_AttachImageBuffer(slot, 32, 1, 1, &pixels[slot]), 0);
  });
  RunDialogue(CommandNewImageWindow, {"10", "10", "32"});
  OnWorker([] {
    for (int slot = 0; slot < ImageSlotCount; ++slot) {
      EXPECT_EQ(ImageSlots[slot].window, nullptr) << slot;
      EXPECT_EQ(ImageSlots[slot].width, 1) << slot;
    }
    QOR_DetachImageBuffer(200);
  });
  RunDialogue(CommandNewImageWindow, {"10", "10", "32"});
  OnWorker([] {
    EXPECT_EQ(Title(200), "200");
    EXPECT_EQ(ImageSlots[200].width, 10);
    EXPECT_NE(ImageSlots[200].window, nullptr);
    for (int slot = 0; slot < ImageSlotCount; ++slot)
      if (slot != 200) QOR_DetachImageBuffer(slot);
  });
}

// The dialogue runs on the worker as one request: a Start chosen while it
// waits for an answer begins its run only once the dialogue has made its
// image, never in the middle of it.
TEST_F(MainCommandsSerial, StartDuringADialogueBeginsTheRunOnlyAfterTheDialogueEnded) {
  std::atomic<int> imageAtRunStart{-1};
  Program.main = [&] { imageAtRunStart = IsImage(0) ? 1 : 0; };
  Command(CommandNewImageWindow);
  TypePromptAnswer("10");
  TypePromptAnswer("10");
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() != 0; }, 5000));
  Command(CommandStart);
  SyncMainThread();
  PumpFor(100);
  EXPECT_EQ(Program.runsStarted.load(), 0) << "a run began inside the dialogue";
  TypePromptAnswer("32");
  WaitForCommands();
  ASSERT_TRUE(WaitFor([] { return Program.runsFinished.load() == 1; }));
  EXPECT_EQ(imageAtRunStart.load(), 1);
  OnWorker([] {
    EXPECT_EQ(Title(0), "000");
    EXPECT_EQ(ImageSlots[0].width, 10);
  });
}

TEST_F(MainCommandsSerial, ExitWhileAPromptWaitsEndsTheDialogueAndTheProgram) {
  Command(CommandNewImageWindow);
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() != 0; }, 5000));
  Command(CommandExit);
  ASSERT_TRUE(WaitForFrameworkEnd(10000));
  EXPECT_EQ(exitCode.load(), 0);
  for (int slot = 0; slot < ImageSlotCount; ++slot) EXPECT_EQ(ImageSlots[slot].inUse, 0) << slot;
}

TEST_F(MainCommandsSerial, ButtonBoxDialogueKeepsTheOpenBoxWhenTheGridIsRefused) {
  OnWorker([] { QOR_OpenButtonBox(0, 0, 2, 2); });
  const HWND box = ButtonBox.window;
  ASSERT_TRUE(box);
  const std::vector<std::vector<const char*>> refused = {{"0", "3"}, {"", "4"}, {"3", "-1"}, {"17", "16"}};
  for (const auto& answers : refused) {
    RunDialogue(CommandNewButtonBox, answers);
    OnWorker([&] {
      EXPECT_EQ(ButtonBox.window, box) << answers[0] << " x " << answers[1];
      EXPECT_EQ(ButtonBox.count, 4);
    });
  }
  RunDialogue(CommandNewButtonBox, {"16", "16"});
  OnWorker([] {
    EXPECT_NE(ButtonBox.window, nullptr);
    EXPECT_EQ(ButtonBox.count, 256);
  });
}

TEST_F(MainCommandsSerial, InputBoxDialogueOpensTheTypedRowsAndNothingWhenItsTextWindowCloses) {
  RunDialogue(CommandNewInputBox, {"3"});
  HWND box = nullptr;
  OnWorker([&] {
    box = InputBox.window;
    EXPECT_NE(box, nullptr);
    EXPECT_EQ(InputBox.items, 3);
  });
  // Closing the text window ends the prompt with an empty line: no answer.
  Command(CommandNewInputBox);
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() != 0; }, 5000));
  PostMessageW(UsedTextWindow(0), WM_CLOSE, 0, 0);
  WaitForCommands();
  OnWorker([&] {
    EXPECT_EQ(InputBox.window, box) << "the open box was kept";
    EXPECT_EQ(InputBox.items, 3);
  });
}

// Keeps the worker inside one piece of work until released, so that what the
// main thread posts meanwhile waits in the mailbox.
class HeldWorker {
 public:
  HeldWorker() {
    thread_ = std::thread([this] {
      OnWorker([this] {
        held_ = true;
        for (int ms = 0; !release_ && ms < 20000; ++ms) Sleep(1);
      }, 30000);
    });
    EXPECT_TRUE(WaitFor([this] { return held_.load(); })) << "the worker was not held";
  }
  ~HeldWorker() { Release(); }
  void Release() {
    release_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> held_{false}, release_{false};
  std::thread thread_;
};

class MainCommandsAndDropsSerial : public MainCommandsSerial {
 protected:
  void SetUp() override {
    MainCommandsSerial::SetUp();
    folder = picture_fixture::MakeTestFolder(L"busy");
    picture = folder + L"a.png";
    ASSERT_TRUE(picture_fixture::WritePicture(picture, 20, 10, [](int, int) { return 0x123456u; }));
  }
  void TearDown() override {
    MainCommandsSerial::TearDown();
    picture_fixture::RemoveTree(folder);
  }
  void Drop() {
    PostMessageW(MainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(picture_fixture::MakeDrop({picture})), 0);
    SyncMainThread();  // handled inside the waiting command's pump
  }
  std::wstring folder, picture;
};

// A drop arriving while a dialogue waits (for the worker, then for typed
// input) would run its requests inside that wait through the one mailbox.
TEST_F(MainCommandsAndDropsSerial, ADropWhileADialogueWaitsOpensNothing) {
  HeldWorker held;
  Command(CommandNewImageWindow);  // the dialogue's request waits in the mailbox
  ASSERT_TRUE(WaitFor([] { return Mailbox.code.load() == RequestCodeDialogue; }));
  Drop();
  held.Release();
  TypePromptAnswer("30");
  Drop();  // while the dialogue waits for the height
  TypePromptAnswer("40");
  TypePromptAnswer("32");
  WaitForCommands();
  OnWorker([] {
    EXPECT_EQ(Title(0), "000") << "the dialogue's image";
    EXPECT_EQ(ImageSlots[0].width, 30);
    EXPECT_FALSE(IsImage(1)) << "neither drop opened a picture";
  });
  Drop();  // the dialogue has ended: accepted again
  WaitForCommands();
  EXPECT_TRUE(WaitFor([] { return IsImage(1); }));
  OnWorker([] { EXPECT_EQ(Title(1), "001 a.png"); });
}

// And the other way round: a command chosen while a drop's requests wait.
TEST_F(MainCommandsAndDropsSerial, ACommandWhileADropWaitsDoesNothing) {
  HeldWorker held;
  Drop();
  ASSERT_TRUE(WaitFor([] { return Mailbox.code.load() == RequestCodeCreateImage; }));
  EXPECT_TRUE(MainCommandRunning()) << "a drop holds the commands off too";
  Command(CommandNewTextWindow);
  SyncMainThread();
  held.Release();
  WaitForCommands();
  EXPECT_TRUE(WaitFor([] { return IsImage(0); }));
  OnWorker([] { EXPECT_EQ(Title(0), "000 a.png"); });
  EXPECT_EQ(UsedTextWindow(0), nullptr) << "Text Window did nothing";
}

// With all 256 text windows open Text Window does nothing (the current one
// stays current); once one closes, it opens that one.
TEST_F(MainCommandsSerial, TextWindowWithEverySlotInUseDoesNothing) {
  OnWorker([] {
    for (int index = 0; index < TextSlotCount; ++index)
      ASSERT_EQ(QOR_OpenTextWindow(index, 4 * (index % 64), 4 * (index / 64), 40, 20), 0) << index;
    QOR_SelectTextWindow(7);
  });
  auto windows = [] {
    std::vector<std::pair<HWND, LONG>> all;
    for (int index = 0; index < TextSlotCount; ++index) {
      RECT client{};
      GetClientRect(UsedTextWindow(index), &client);
      all.push_back({UsedTextWindow(index), client.right * 1000 + client.bottom});
    }
    return all;
  };
  const auto before = windows();
  const HWND foreground = GetForegroundWindow();
  RunCommand(CommandNewTextWindow);
  ASSERT_TRUE(SyncWorker());
  EXPECT_EQ(CurrentTextWindow.load(), 7);
  EXPECT_EQ(windows(), before) << "a window was opened, reopened or resized";
  EXPECT_EQ(GetForegroundWindow(), foreground) << "a window was brought forward";
  OnWorker([] { QOR_CloseTextWindow(100); });
  RunCommand(CommandNewTextWindow);
  ASSERT_TRUE(SyncWorker());
  EXPECT_EQ(CurrentTextWindow.load(), 100);
  RECT client{};
  GetClientRect(UsedTextWindow(100), &client);
  EXPECT_EQ(client.right * 1000 + client.bottom, 400300);
}

TEST_F(MainCommandsSerial, TextWindowAndWindowInfoOpenTextWindows) {
  RunCommand(CommandWindowInfo);  // no text window yet: text window 0 opens for it
  ASSERT_NE(UsedTextWindow(0), nullptr);
  RunCommand(CommandNewTextWindow);
  ASSERT_NE(UsedTextWindow(1), nullptr);
  RECT client{};
  GetClientRect(UsedTextWindow(1), &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
  EXPECT_EQ(CurrentTextWindow.load(), 1);
}

}  // namespace
