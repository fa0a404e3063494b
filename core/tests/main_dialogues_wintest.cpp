// The main window's dialogues: answered with keys typed on the X display as
// a person types them, each prompt takes its keys, also after an earlier
// line input has ended (the keys go to whichever window is active on the
// display: Isolated); a resize while a prompt waits; Exit while the worker
// is held.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "boxes/boxes_win.h"
#include "core/app/main_commands_win.h"
#include "core/tests/framework_fixture.h"
#include "image/slot_table.h"
#include "qorlib.h"
#include "text/text_win.h"
#include "text/tests/text_fixture.h"

namespace {

class MainDialoguesIsolated : public FrameworkTest {
 protected:
  void SetUp() override {
    if (!RunsIsolated()) GTEST_SKIP() << NotIsolated;
    FrameworkTest::SetUp();
  }

  static void Ask(const std::string& request) { ASSERT_TRUE(AskTheRunner(request.c_str())) << request; }
  // A click on the display at a screen point (Wine's unmanaged windows: the
  // X position is the Win32 one).
  static void ClickAt(int x, int y, const char* clicks) {
    Ask("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " " + clicks);
  }

  // Waits for a prompt and, as a person does once it has shown for a while,
  // types the answer and Return wherever the display's focus is: a click on
  // the text window first would change nothing, as Win32 has it active
  // already. Waits until the line input has returned the answer.
  static void TypeAnswer(const std::string& answer) {
    ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() != 0; }, 5000)) << "no prompt waits";
    Sleep(1500);
    Ask("xdotool type --delay 60 " + answer);
    Ask("xdotool key Return");
    const std::wstring wide(answer.begin(), answer.end());
    ASSERT_TRUE(WaitFor([&] { return LastLine == wide; }, 5000)) << "the keys of " << answer << " never arrived";
  }
  // Chosen from the main window's popup: a click on its caption, a right
  // click inside, the fifth item by the keys.
  static void ImageWindowDialogue(const std::vector<std::string>& answers) {
    Ask("activate ^QORLIB$");
    RECT r{};
    GetWindowRect(MainWindow, &r);
    // Inside the client area, which stands partly below the screen's edge.
    ClickAt((r.left + r.right) / 2, std::min<int>(r.bottom, GetSystemMetrics(SM_CYSCREEN)) - 4, "click 3");
    ASSERT_TRUE(WaitForPopupMenu()) << "no popup on the main window";
    Ask("xdotool key --delay 80 Down Down Down Down Down Return");  // Paste, Start, Stop, Exit, Image Window
    for (const std::string& a : answers) TypeAnswer(a);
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
  // A double click in the gap after the first button reaches the box, which
  // renames the button right of it.
  RECT first{};
  GetWindowRect(ChildrenOfClass(box, L"button").at(0), &first);
  Ask("activate ^ButtonBox$");
  ClickAt(first.right + 2, (first.top + first.bottom) / 2, "click --repeat 2 --delay 80 1");
  TypeAnswer("renamed");
  char label[64] = {};
  OnWorker([&] { GetButtonTextAnsi(1, label, sizeof label); });
  EXPECT_STREQ(label, "renamed");
  ImageWindowDialogue({"31", "33", "32"});
  ExpectImage(0, 31, 33, 32);
}

// ---------------------------------------------------------------- a resize during a dialogue

// The lines as the text window draws them: its font, white on black, one
// line under the other from the top left.
std::vector<uint32_t> DrawnLines(const TextSlot& s, const std::vector<std::string>& lines) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, s.width, s.height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
  const RECT all{0, 0, s.width, s.height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  for (size_t i = 0; i < lines.size(); ++i)
    TextOutA(dc, 0, static_cast<int>(i) * s.lineHeight, lines[i].c_str(), static_cast<int>(lines[i].size()));
  std::vector<uint32_t> pixels = ReadDcPixels(dc, 0, 0, s.width, s.height);
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

class MainDialogues : public FrameworkTest {
 protected:
  // Waits until a line input reads text window 0 with its cursor at the end
  // of `prompt` on `row`, then types the answer and Return as the window's
  // own characters.
  static void Answer(const char* prompt, int row, const char* answer) {
    const TextSlot& s = TextSlots[0];
    const int x = static_cast<int>(std::strlen(prompt)) * s.charWidth;
    const auto waiting = [&] {
      return LineInputOwner.load() == 1 && s.cursorX == x && s.cursorY == row * s.lineHeight;
    };
    ASSERT_TRUE(WaitFor(waiting)) << "no line input after \"" << prompt << "\" on row " << row;
    for (const char* c = answer; *c; ++c) PostMessageW(s.window, WM_CHAR, static_cast<WPARAM>(*c), 0);
    PostMessageW(s.window, WM_CHAR, VK_RETURN, 0);
  }
};

// The Image Window dialogue runs on the worker, the thread that also takes
// its text window's size messages: a resize (real SetWindowPos, its WM_SIZE
// handled inside the waiting line input) clears the window and puts the
// cursor at the top left, as any resize does. The answer typed afterwards
// echoes there whole, the next prompts and answers follow on their own
// lines, nothing is drawn into the released buffer, and the numbers make
// the image.
TEST_F(MainDialogues, AResizeWhileAPromptWaitsLeavesTheLinesTypedAfterItWholeAndTheAnswersTaken) {
  Program.setup = [] { QOR_OpenTextWindow(0, 600, 200, 300, 200); };
  StartFramework();
  const TextSlot& s = TextSlots[0];
  Command(CommandNewImageWindow);
  ASSERT_TRUE(WaitFor([&] { return LineInputOwner.load() == 1 && s.cursorX > 0; })) << "no Width prompt";
  const int rowOfWidth = s.cursorY / s.lineHeight;

  RECT frame{0, 0, 360, 240};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(s.window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(s.window, GWL_EXSTYLE)));
  ASSERT_TRUE(SetWindowPos(s.window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
  ASSERT_TRUE(SyncWorker());
  EXPECT_EQ(FromWorker<int>([&] { return s.width * 1000 + s.height; }), 360 * 1000 + 240) << "the slot's size";
  EXPECT_NE(rowOfWidth, 0) << "the prompt was below the top line before the resize";

  Answer("", 0, "41");
  Answer("Height=", 1, "31");
  Answer("Bit[32 or 8]=", 2, "32");
  ASSERT_TRUE(WaitFor([] { return !MainCommandRunning(); })) << "the dialogue still runs";

  OnWorker([&] {
    ASSERT_TRUE(IsImage(0));
    EXPECT_EQ(ImageSlots[0].width, 41);
    EXPECT_EQ(ImageSlots[0].height, 31);
    EXPECT_EQ(ImageSlots[0].bits, 32);
    EXPECT_EQ(s.cursorY, 3 * s.lineHeight) << "the cursor under the last answer";
    EXPECT_EQ(BackBufferPixels(0), DrawnLines(s, {"41", "Height=31", "Bit[32 or 8]=32"}))
        << "the back buffer does not show exactly the lines typed after the resize";
  });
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
  WaitFor([] { return ExitRequested(); });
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
