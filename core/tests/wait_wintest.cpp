// QOR_TakeMessages: a run that calls nothing else still answers what other
// threads send to its windows, and sees Stop.
#include <atomic>

#include "framework_fixture.h"
#include "qorlib.h"

namespace {

class Wait : public FrameworkTest {};

TEST_F(Wait, TakeMessagesAnswersASentMessageAndReturnsOneAfterStop) {
  std::atomic<HWND> window{nullptr};
  std::atomic<int> result{-1};
  std::atomic<bool> abandon{false};
  Program.main = [&] {
    // A window of the worker's own: what is sent to it waits for the worker
    // to take its messages, and this loop takes them only in the call.
    HWND w = CreateWindowExW(0, L"STATIC", L"taken", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    window = w;
    int r = 0;
    while (!abandon && (r = QOR_TakeMessages()) == 0) Sleep(1);
    result = r;
    DestroyWindow(w);
  };
  StartFramework();
  struct LetGo {
    std::atomic<bool>& flag;
    ~LetGo() { flag = true; }
  } letGo{abandon};
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([&] { return window.load() != nullptr; }));
  DWORD_PTR length = 0;
  ASSERT_NE(SendMessageTimeoutW(window.load(), WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length), 0)
      << "the send was not answered";
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(result.load(), -1) << "0 until Stop: the run goes on";
  Command(CommandStop);
  ASSERT_TRUE(WaitFor([&] { return result.load() != -1; }));
  EXPECT_EQ(result.load(), 1);
  EXPECT_TRUE(WaitFor([] { return !RunInProgress(); }));
}

}  // namespace
