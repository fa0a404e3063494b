// The main window's dialogues answered with keys typed on the X display, as
// a person types them: each prompt takes its keys, also after an earlier
// line input has ended. The keys go to whichever window is active on the
// display: Isolated.
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "boxes/boxes_win.h"
#include "core/main_commands_win.h"
#include "core/subsystems_win.h"
#include "framework_fixture.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "text/text_win.h"

namespace {

class MainDialoguesIsolated : public FrameworkTest {
 protected:
  void SetUp() override {
    if (!RunsIsolated()) GTEST_SKIP() << NotIsolated;
    FrameworkTest::SetUp();
  }

  // Waits for a prompt, then types the answer and Return on the display and
  // waits until the line input has returned it.
  static void TypeAnswer(const std::string& answer) {
    ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() != 0; }, 5000)) << "no prompt waits";
    const int index = static_cast<int>(LineInputOwner.load() - 1);
    AskTheRunner(("activate ^TextWindow " + std::to_string(index) + "$").c_str());
    AskTheRunner(("xdotool type --delay 60 " + answer).c_str());
    AskTheRunner("xdotool key --delay 60 Return");
    const std::wstring wide(answer.begin(), answer.end());
    ASSERT_TRUE(WaitFor([&] { return LastLine == wide; }, 15000)) << "the keys of " << answer << " never arrived";
  }
  // Chosen as from the main window's popup: with the main window active.
  void ImageWindowDialogue(const std::vector<std::string>& answers) {
    OnMainThread([] { SetForegroundWindow(MainWindow); });
    ASSERT_TRUE(WaitFor([] { return GetForegroundWindow() == MainWindow; }, 10000)) << "the main window never became active";
    Command(CommandNewImageWindow);
    for (const std::string& a : answers) TypeAnswer(a);
    SyncMainThread();
    ASSERT_TRUE(WaitFor([] { return !MainCommandRunning(); })) << "the dialogue still runs";
  }
  static void ExpectImage(int slot, int width, int height, int bits) {
    OnWorker([&] {
      ASSERT_TRUE(IsImage(slot)) << slot;
      EXPECT_EQ(ImageSlots[slot].width, width);
      EXPECT_EQ(ImageSlots[slot].height, height);
      EXPECT_EQ(ImageSlots[slot].bits, bits);
    });
  }
};

TEST_F(MainDialoguesIsolated, TwoImageWindowDialoguesInARowEachTakeTheirTypedNumbers) {
  StartFramework();
  ImageWindowDialogue({"21", "22", "32"});
  ExpectImage(0, 21, 22, 32);
  ImageWindowDialogue({"23", "24", "8"});
  ExpectImage(1, 23, 24, 8);
}

TEST_F(MainDialoguesIsolated, ARenameThenADialogueEachTakeTheirTypedText) {
  Program.setup = [] { QOR_OpenButtonBox(0, 0, 2, 1); };
  StartFramework();
  const HWND box = ButtonBoxWindow();
  ASSERT_TRUE(box);
  PostMessageW(box, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));  // the first button
  TypeAnswer("renamed");
  char label[64] = {};
  OnWorker([&] { GetButtonTextAnsi(0, label, sizeof label); });
  EXPECT_STREQ(label, "renamed");
  ImageWindowDialogue({"31", "33", "32"});
  ExpectImage(0, 31, 33, 32);
}

// ---------------------------------------------------------------- Exit while the worker is held

HWND PauseBox() { return FindWindowW(L"#32770", L"Pause"); }

// With the worker held inside a modal message box, Image Window is chosen
// (its request waits) and then Exit; the box closes only after Exit was
// asked, so the worker leaves without serving the dialogue. The main thread
// must then end too, instead of going on with the dialogue by itself.
DWORD WINAPI ChooseImageWindowThenExit(LPVOID) {
  WaitFor([] { return MainWindow && PauseBox(); });
  PostMessageW(MainWindow, WM_COMMAND, CommandNewImageWindow, 0);
  WaitFor([] { return Mailbox.code.load() != 0; });
  PostMessageW(MainWindow, WM_COMMAND, CommandExit, 0);
  WaitFor([] { return WorkerGone(); });
  PostMessageW(PauseBox(), WM_COMMAND, IDOK, 0);
  return 0;
}

int ExitWhileTheWorkerIsHeldProgram() {
  Program.setup = [] {
    QOR_OpenTextWindow(0, 0, 0, 300, 200);
    QOR_OpenTextWindow(1, 320, 0, 300, 200);
    QOR_CloseTextWindow(0);  // text window 1 stays current
    CloseHandle(CreateThread(nullptr, 0, ChooseImageWindowThenExit, nullptr, 0, nullptr));
    QOR_Pause("held");
  };
  const int code = RunFramework(GetModuleHandleW(nullptr), 0, nullptr);
  return code == 0 ? 42 : code;
}
ChildScenario ExitWhileHeld("exit-while-the-worker-is-held", ExitWhileTheWorkerIsHeldProgram);

TEST(MainDialogueExit, ExitAfterADialogueWasChosenWhileTheWorkerWasHeldEndsTheProcess) {
  EXPECT_EQ(RunChildScenario("exit-while-the-worker-is-held", 20000), 42) << "-1: still running after 20 s";
}

}  // namespace
