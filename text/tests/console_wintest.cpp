// The command console in real text windows: lines arrive as the window's
// typed characters; what the console prints is read from the window's log.
#include <atomic>
#include <string>
#include <vector>

#include "text/tests/console_fixture.h"

namespace {

using Console = ConsoleTest;

TEST_F(Console, EachTypedLineRunsItsCommandOrIsInvalid) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
  StartWithLogs();
  const struct {
    const char* line;
    int result;
    const char* printed;  // after the prompt and the typed line
  } cases[] = {
      {"help", 0, "Command list:exit help start ver color\r\n"},
      {"color", 0, "Red  :255\r\nGreen:255\r\nBlue :255\r\nqor_tttc=ffffff\r\nqor_tc=000000\r\n"},
      {"Exit", 1, "Invalid command\r\n"},
      {" exit", 1, "Invalid command\r\n"},
      {"exit ", 1, "Invalid command\r\n"},
      {"", 1, "Invalid command\r\n"},
      {"colour", 1, "Invalid command\r\n"},
  };
  constexpr int count = sizeof cases / sizeof cases[0];
  std::vector<int> results;
  std::atomic<int> finished{0};
  StartRun([&] {
    StartLog(0);
    for (int i = 0; i < count; ++i) {
      results.push_back(RunCommandConsole());
      ++finished;
    }
  });
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(TypeLine(0, cases[i].line)) << cases[i].line;
    ASSERT_TRUE(WaitFor([&] { return finished.load() == i + 1; })) << cases[i].line;
  }
  ASSERT_TRUE(WaitForRunEnd());
  OnWorker([] { CloseLog(0); });

  std::string expected;
  for (int i = 0; i < count; ++i) {
    expected += std::string("Cmd>") + cases[i].line + "\r\n" + cases[i].printed;
    EXPECT_EQ(results[static_cast<size_t>(i)], cases[i].result) << '"' << cases[i].line << '"';
  }
  EXPECT_EQ(Log(0), expected);
}

// Space runs the console in its own window, made current; the Command item
// runs it in the current window, wherever it was chosen.
TEST_F(Console, SpaceRunsItInThatWindowAndCommandInTheCurrentOne) {
  setup = [] {
    QOR_OpenTextWindow(0, 0, 0, 400, 300);
    QOR_OpenTextWindow(1, 420, 0, 400, 300);
    QOR_SelectTextWindow(0);
  };
  StartWithLogs();
  OnWorker([] {
    StartLog(0);
    StartLog(1);
  });
  PostMessageW(UsedTextWindow(1), WM_KEYDOWN, VK_SPACE, 0);
  ASSERT_TRUE(TypeLine(1, "help"));
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 0; }));
  EXPECT_EQ(CurrentTextWindow.load(), 1);

  PostMessageW(UsedTextWindow(0), WM_COMMAND, CommandConsole, 0);
  ASSERT_TRUE(TypeLine(1, "ver"));
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 0; }));
  OnWorker([] { QOR_Printf("%s", ""); });  // its pump handles the posted About
  OnWorker([] { CloseAllLogs(); });

  EXPECT_EQ(Log(0), "");
  const std::string log1 = Log(1);
  const std::string head = "Cmd>help\r\nCommand list:exit help start ver color\r\nCmd>ver\r\nQORLIB ";
  EXPECT_EQ(log1.substr(0, head.size()), head);
  EXPECT_EQ(log1.find("QORLIB ", head.size()), std::string::npos) << "one About banner";
  EXPECT_EQ(log1.substr(log1.size() - 2), "\r\n");
}

// The main window, subclassed so that Ctrl is held on its thread while it
// handles a command or a key, as when the user holds Ctrl meanwhile.
WNDPROC MainProcBeforeCtrl;
LRESULT CALLBACK HandleWithCtrlHeld(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m != WM_COMMAND && m != WM_KEYDOWN) return CallWindowProcW(MainProcBeforeCtrl, w, m, wp, lp);
  BYTE keys[256];
  GetKeyboardState(keys);
  const BYTE before = keys[VK_CONTROL];
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  const LRESULT result = CallWindowProcW(MainProcBeforeCtrl, w, m, wp, lp);
  GetKeyboardState(keys);
  keys[VK_CONTROL] = before;
  SetKeyboardState(keys);
  return result;
}

// "start" and "exit" are the main window's Start and Exit, whatever its
// thread's Ctrl state (with Ctrl, its keys mean something else).
TEST_F(Console, StartAndExitAreTheMainWindowsCommandsWhateverItsCtrlState) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
  Program.main = [] {};
  StartFramework();
  OnMainThread([] {
    MainProcBeforeCtrl = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(MainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HandleWithCtrlHeld)));
  });

  PostMessageW(UsedTextWindow(0), WM_COMMAND, CommandConsole, 0);
  ASSERT_TRUE(TypeLine(0, "start"));
  EXPECT_TRUE(WaitFor([] { return Program.runsFinished.load() == 1; }));

  PostMessageW(UsedTextWindow(0), WM_COMMAND, CommandConsole, 0);
  ASSERT_TRUE(TypeLine(0, "exit"));
  ASSERT_TRUE(WaitForFrameworkEnd());
  EXPECT_EQ(exitCode.load(), 0);
}

// Start while the program runs does nothing, then or after the run.
TEST_F(Console, StartTypedDuringARunStartsNothing) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
  std::atomic<int> release{0};
  Program.main = [&] {
    while (!release.load()) QOR_Wait();
  };
  StartFramework();
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return RunInProgress(); }));
  PostMessageW(UsedTextWindow(0), WM_COMMAND, CommandConsole, 0);  // taken inside the run's wait
  ASSERT_TRUE(TypeLine(0, "start"));
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 0; }));
  SyncMainThread();  // the main window has had the key
  release = 1;
  ASSERT_TRUE(WaitFor([] { return Program.runsFinished.load() >= 1; }));
  ASSERT_TRUE(SyncWorker() && SyncWorker());  // the idle loop has looked for a Start since
  EXPECT_EQ(Program.runsStarted.load(), 1);
}

TEST_F(Console, AWindowClosedUnderTheConsoleGivesAnEmptyLineAndInvalid) {
  setup = [] {
    QOR_OpenTextWindow(0, 0, 0, 400, 300);
    QOR_OpenTextWindow(1, 420, 0, 400, 300);
  };
  StartWithLogs();
  std::atomic<int> result{-1};
  StartRun([&] {
    QOR_SelectTextWindow(1);
    StartLog(0);
    result = RunCommandConsole();
  });
  ASSERT_TRUE(WaitFor([] { return LineInputOwner.load() == 2; }));
  PostMessageW(UsedTextWindow(1), WM_COMMAND, CommandDestroyTextWindow, 0);
  ASSERT_TRUE(WaitFor([&] { return result.load() != -1; }));
  EXPECT_EQ(result.load(), 1);
  OnWorker([] { CloseLog(0); });
  EXPECT_EQ(Log(0), "Invalid command\r\n") << "printed where output now goes";
}

}  // namespace
