// QOR_WaitForInput in a real run: what ends it, and what does not.
#include <atomic>

#include "boxes/tests/box_test_support.h"
#include "core/commands.h"

using namespace boxtest;

namespace {

constexpr int Forever = 60000;  // a wait that only an event may end within the test

class WaitForInput : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Program.setup = [] {
      QOR_OpenButtonBox(30, 40, 2, 2);
      QOR_OpenInputBox(300, 40, 2);
    };
    StartFramework();
  }
  // Starts a run that waits once for up to ms and keeps the result.
  void StartWaiting(int ms) {
    result = -1;
    waiting = false;
    StartRun([this, ms] {
      waiting = true;
      result = QOR_WaitForInput(ms);
    });
    ASSERT_TRUE(WaitFor([this] { return waiting.load(); }));
  }
  // Sends a field's EN_KILLFOCUS as the platform reports the field losing
  // the focus, after putting `text` into it.
  static void LeaveField(int row, const wchar_t* text) {
    HWND field = FromWorker<HWND>([=] { return InputBox.fields[row]; });
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 10000, &answer);
    SendMessageTimeoutW(InputBox.window, WM_COMMAND, MAKEWPARAM(0, EN_KILLFOCUS), reinterpret_cast<LPARAM>(field),
                        SMTO_NORMAL, 10000, &answer);
  }
  std::atomic<int> result{-1};
  std::atomic<bool> waiting{false};
};

TEST_F(WaitForInput, APressEndsTheWait) {
  StartWaiting(Forever);
  HWND button = FromWorker<HWND>([] { return GetDlgItem(ButtonBox.window, ControlFirstButton + 3); });
  PostMessageW(button, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitForRunEnd(10000)) << "the press did not end the wait";
  EXPECT_EQ(result.load(), 2);
  EXPECT_EQ(FromWorker<int>([] { return QOR_GetButton(3); }), 1) << "the wait took the press away";
}

TEST_F(WaitForInput, ADigitKeyCountsAsAPress) {
  StartWaiting(Forever);
  PostMessageW(ButtonBox.window, WM_KEYDOWN, '1', 0);
  ASSERT_TRUE(WaitForRunEnd(10000));
  EXPECT_EQ(result.load(), 2);
}

TEST_F(WaitForInput, AnEditedFieldEndsTheWaitAndAnUnchangedOneDoesNot) {
  // Leaving a field that still holds its value changes nothing the program
  // reads: the wait runs out.
  StartWaiting(300);
  LeaveField(1, L"0");
  ASSERT_TRUE(WaitForRunEnd(10000));
  EXPECT_EQ(result.load(), 0);

  StartWaiting(Forever);
  LeaveField(1, L"42");
  ASSERT_TRUE(WaitForRunEnd(10000)) << "the edit did not end the wait";
  EXPECT_EQ(result.load(), 2);
  EXPECT_EQ(FromWorker<int>([] { return QOR_GetInputBoxInt(1); }), 42);
}

TEST_F(WaitForInput, StopEndsTheWaitAndEveryLaterOneAtOnce) {
  result = -1;
  std::atomic<int> second{-1};
  StartRun([&] {
    waiting = true;
    result = QOR_WaitForInput(Forever);
    second = QOR_WaitForInput(Forever);
  });
  ASSERT_TRUE(WaitFor([this] { return waiting.load(); }));
  Command(CommandStop);
  ASSERT_TRUE(WaitForRunEnd(10000)) << "Stop did not end the waits";
  EXPECT_EQ(result.load(), 1);
  EXPECT_EQ(second.load(), 1);
}

TEST_F(WaitForInput, InputWhileTheProgramWasBusyEndsTheNextWaitAtOnce) {
  // The press is counted inside a pump between two waits (as QOR_Printf
  // pumps); the next wait must not sleep through it.
  std::atomic<bool> pressed{false};
  result = -1;
  StartRun([&] {
    QOR_WaitForInput(0);  // whatever came before this run is taken
    waiting = true;
    while (QOR_GetButton(0) == 0 && !QOR_StopRequested()) PumpDialogMessages();
    pressed = true;
    result = QOR_WaitForInput(Forever);
  });
  ASSERT_TRUE(WaitFor([this] { return waiting.load(); }));
  HWND button = FromWorker<HWND>([] { return GetDlgItem(ButtonBox.window, ControlFirstButton); });
  PostMessageW(button, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return pressed.load(); }));
  ASSERT_TRUE(WaitForRunEnd(10000)) << "the wait slept through a press made before it";
  EXPECT_EQ(result.load(), 2);
}

TEST_F(WaitForInput, RunsOutAfterItsTimeWithoutInput) {
  StartWaiting(50);
  ASSERT_TRUE(WaitForRunEnd(10000));
  EXPECT_EQ(result.load(), 0);
}

}  // namespace
