// Text logs with real files, the real clipboard and the framework's threads.
// Suites that use the clipboard are Isolated: it is one for the display.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/tests/clipboard_support.h"
#include "text/tests/console_fixture.h"

namespace {

using TextLog = ConsoleTest;

TEST_F(TextLog, TheFileHoldsExactlyWhatWasLoggedWithLineFeedsAsCrLf) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
  StartWithLogs();
  std::atomic<int> results[3] = {-1, -1, -1};
  std::atomic<int> done{0};
  StartRun([&] {
    results[0] = StartLog(0);
    QOR_Printf("one\n");
    QOR_Printf("two");
    results[1] = StopLog(0);
    QOR_Printf("three\n");
    results[2] = StartLog(0);
    QOR_Printf(" four\n");
    char line[256];
    QOR_Input(line);  // logged with a line end
    QOR_ClearTextWindow();
    QOR_Printf("end");
    done = 1;
  });
  ASSERT_TRUE(TypeLine(0, "typed"));
  ASSERT_TRUE(WaitFor([&] { return done.load() == 1; }));
  EXPECT_EQ(results[0], 0);
  EXPECT_EQ(results[1], 0);
  EXPECT_EQ(results[2], 0);

  Command(CommandExit);  // closes the logs
  ASSERT_TRUE(WaitForFrameworkEnd());
  EXPECT_EQ(Log(0), "one\r\ntwo four\r\ntyped\r\n\r\nend");
}

TEST_F(TextLog, ResultsAndMenuTicksFollowTheLogState) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
  StartWithLogs();
  // The Start Log and Stop Log items' check marks, as the popup shows them.
  auto ticks = [] {
    HMENU menu = BuildTextWindowMenu(0);
    const std::string shown = std::string(GetMenuState(menu, 4, MF_BYPOSITION) & MF_CHECKED ? "start" : "-") +
                              "/" + (GetMenuState(menu, 5, MF_BYPOSITION) & MF_CHECKED ? "stop" : "-");
    DestroyMenu(menu);
    return shown;
  };
  OnWorker([&] {
    // Bad indexes and free slots.
    EXPECT_EQ(StartLog(256), 3);
    EXPECT_EQ(StartLog(-1), 3);
    EXPECT_EQ(StartLog(5), 3);
    EXPECT_EQ(StopLog(256), 2);
    EXPECT_EQ(StopLog(5), 2);
    EXPECT_EQ(CopyLogToClipboard(256), 4);
    EXPECT_EQ(CopyLogToClipboard(5), 4);

    EXPECT_EQ(StopLog(0), 1) << "never started";
    EXPECT_EQ(ticks(), "-/-");
    EXPECT_EQ(StartLog(0), 0);
    EXPECT_EQ(ticks(), "start/-");
    EXPECT_EQ(StartLog(0), 1) << "already logging";
    EXPECT_EQ(StopLog(0), 0);
    EXPECT_EQ(ticks(), "-/stop");
    EXPECT_EQ(StopLog(0), 0) << "already paused";
    EXPECT_EQ(StartLog(0), 0) << "resumed";
    EXPECT_EQ(ticks(), "start/-");
  });
}

// Closing the window closes its log; the slot opened again starts with no
// log, and a new log replaces the file without an old stream writing into it.
TEST_F(TextLog, ClosingAWindowClosesItsLogAndTheReopenedSlotStartsClean) {
  setup = [] { QOR_OpenTextWindow(1, 0, 0, 400, 300); };
  StartWithLogs();
  OnWorker([] {
    StartLog(1);
    QOR_Printf("old window\n");
    QOR_CloseTextWindow(1);
  });
  EXPECT_EQ(Log(1), "old window\r\n") << "the log was not closed with its window";
  OnWorker([] {
    QOR_OpenTextWindow(1, 0, 0, 400, 300);
    EXPECT_EQ(TextSlots[1].logState.load(), 0);
    EXPECT_EQ(StartLog(1), 0);
    QOR_Printf("new\n");
    StopLog(1);
  });
  _flushall();  // as the process's end would flush any stream still open
  EXPECT_EQ(Log(1), "new\r\n");
}

// The log's name is made from the wide form of the start folder, so a folder
// named outside the ANSI code page (Hangul is in neither 1252 nor 932) works.
TEST_F(TextLog, AStartFolderNamedOutsideTheAnsiCodePageTakesTheLog) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
  StartWithLogs();
  const std::wstring wide = folder.path() + L"\uD55C\\";
  ASSERT_TRUE(CreateDirectoryW(wide.c_str(), nullptr));
  OnWorker([&] {
    UseLogFolder(wide);
    EXPECT_EQ(StartLog(0), 0);
    QOR_Printf("wide folder\n");
    CloseLog(0);
  });
  EXPECT_EQ(FileBytes(LogPath(wide, 0)), "wide folder\r\n");
  DeleteFileW(LogPath(wide, 0).c_str());
  RemoveDirectoryW(wide.c_str());
}

// Output from another thread (the main thread's dialogues) while logs are
// opened and closed (Exit closes them all from the main thread).
TEST_F(TextLog, LoggingFromOneThreadWhileAnotherClosesAndReopensTheLogIsSafe) {
  setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
  StartWithLogs();
  std::atomic<bool> stop{false};
  std::atomic<int> lines{0};
  std::thread writer([&] {
    while (!stop) {
      LogText(0, "a line from the other thread\n");
      ++lines;
    }
  });
  int started = 0;
  for (int i = 0; i < 2000; ++i) {
    started += StartLog(0) == 0;
    CloseAllLogs();
  }
  stop = true;
  writer.join();
  EXPECT_EQ(started, 2000);
  EXPECT_GT(lines.load(), 0);
  // The last file holds whole lines only.
  const std::string line = "a line from the other thread\r\n";
  const std::string last = Log(0);
  ASSERT_EQ(last.size() % line.size(), 0u);
  for (size_t at = 0; at < last.size(); at += line.size()) ASSERT_EQ(last.compare(at, line.size(), line), 0);
}

// ---------------------------------------------------------------- copying
class TextLogCopyIsolated : public ConsoleTest {
 protected:
  void SetUp() override {
    if (!RunsIsolated()) GTEST_SKIP() << NotIsolated;
    ConsoleTest::SetUp();
    setup = [] { QOR_OpenTextWindow(0, 0, 0, 400, 300); };
    ASSERT_TRUE(SetClipboardTextForTest("what the user had"));
  }
};

TEST_F(TextLogCopyIsolated, CopyWhileLoggingPutsTheFileOnTheClipboardAndLoggingGoesOn) {
  StartWithLogs();
  OnWorker([] {
    StartLog(0);
    QOR_Printf("first\nsecond\n");
    EXPECT_EQ(CopyLogToClipboard(0), 0);
  });
  EXPECT_EQ(ClipboardTextForTest(), "first\r\nsecond\r\n");
  OnWorker([] {
    QOR_Printf("third\n");
    StopLog(0);
    QOR_Printf("not logged\n");
    EXPECT_EQ(CopyLogToClipboard(0), 0) << "a paused log copies too";
    StartLog(0);
    QOR_Printf("fourth");
  });
  EXPECT_EQ(ClipboardTextForTest(), "first\r\nsecond\r\nthird\r\n");
  OnWorker([] { QOR_CloseTextWindow(0); });
  EXPECT_EQ(Log(0), "first\r\nsecond\r\nthird\r\nfourth");
}

// A folder name `length` characters long, ending with a backslash, made of
// real nested folders under `base` (itself ending with one).
std::wstring DeepFolder(const std::wstring& base, size_t length, std::vector<std::wstring>& made) {
  std::wstring path = base;
  while (path.size() < length) {
    const size_t left = length - path.size();  // characters still to add, backslash included
    size_t name = left - 1 < 60 ? left - 1 : 60;
    if (left - (name + 1) == 1) --name;  // no empty name at the end
    path += std::wstring(name, L'd') + L"\\";
    if (CreateDirectoryW(path.c_str(), nullptr)) made.push_back(path);
  }
  return path;
}

TEST_F(TextLogCopyIsolated, EachFailureGivesItsResultAndMessageAndLeavesTheClipboardAsItWas) {
  StartWithLogs();
  MessageBoxCatcher catcher;
  using Box = MessageBoxCatcher::Box;
  const Box cannotOpen{L"Pause", L"Can't open LOG file!"};
  const Box cannotCreate{L"Error", L"Can't create file for LOG!"};

  // No file yet.
  EXPECT_EQ(FromWorker<int>([] { return CopyLogToClipboard(0); }), 2);
  ASSERT_TRUE(catcher.WaitForBoxes(1));

  // A start folder that does not exist.
  const std::wstring missing = folder.path() + L"gone\\";
  OnWorker([&] { UseLogFolder(missing); });
  EXPECT_EQ(FromWorker<int>([] { return StartLog(0); }), 2);
  EXPECT_EQ(TextSlots[0].logState.load(), 0);
  EXPECT_EQ(FromWorker<int>([] { return CopyLogToClipboard(0); }), 2);
  ASSERT_TRUE(catcher.WaitForBoxes(3));

  // A start folder so long that the log's name no longer fits a path (a
  // name of 259 characters still does).
  const std::wstring base = folder.path();
  std::vector<std::wstring> made;
  const size_t fileName = LogPath(L"", 0).size();
  const std::wstring longest = DeepFolder(base, 259 - fileName, made);
  OnWorker([&] { UseLogFolder(longest); });
  EXPECT_EQ(FromWorker<int>([] { return StartLog(0); }), 0) << "a log name of 259 characters";
  OnWorker([] { QOR_Printf("deep\n"); CloseLog(0); });
  EXPECT_EQ(FileBytes(LogPath(longest, 0)), "deep\r\n");
  DeleteFileW(LogPath(longest, 0).c_str());
  OnWorker([&] { UseLogFolder(std::wstring(258, L'x') + L"\\"); });
  EXPECT_EQ(FromWorker<int>([] { return StartLog(0); }), 2);
  EXPECT_EQ(FromWorker<int>([] { return CopyLogToClipboard(0); }), 2);
  ASSERT_TRUE(catcher.WaitForBoxes(5));
  for (auto it = made.rbegin(); it != made.rend(); ++it) RemoveDirectoryW(it->c_str());

  // The clipboard held by another thread: no message.
  OnWorker([&] {
    UseLogFolder(folder.path());
    StartLog(0);
    QOR_Printf("logged\n");
  });
  {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.opened());
    EXPECT_EQ(FromWorker<int>([] { return CopyLogToClipboard(0); }), 1);
  }

  Sleep(100);  // time for a stray box to show
  const std::vector<Box> expected = {cannotOpen, cannotCreate, cannotOpen, cannotCreate, cannotOpen};
  EXPECT_EQ(catcher.boxes(), expected);
  EXPECT_EQ(ClipboardTextForTest(), "what the user had");
}

// ---------------------------------------------------------------- Exit racing output

DWORD WINAPI StartThenExitSoon(LPVOID) {
  WaitFor([] { return MainWindow != nullptr; });
  PostMessageW(MainWindow, WM_COMMAND, CommandStart, 0);
  WaitFor([] { return RunInProgress(); });
  Sleep(30);
  PostMessageW(MainWindow, WM_COMMAND, CommandExit, 0);
  return 0;
}

// Prints into a logging window until Exit; 42 when the framework ended the
// normal way (a worker cut off after 2 s ends the process with 0, a crash
// with its exception code).
int PrintingWhileExitClosesTheLog() {
  static ScratchFolder scratch;
  Program.setup = [] {
    UseLogFolder(scratch.path());
    QOR_OpenTextWindow(0, 0, 0, 400, 300);
    StartLog(0);
    CloseHandle(CreateThread(nullptr, 0, StartThenExitSoon, nullptr, 0, nullptr));
  };
  Program.main = [] {
    for (int i = 0; !QOR_StopRequested(); ++i) QOR_Printf("line %d of the log\n", i);
  };
  const int code = RunFramework(GetModuleHandleW(nullptr), 0, nullptr);
  return code == 0 ? 42 : code;
}
ChildScenario PrintingWhileExit("printing-while-exit-closes-the-log", PrintingWhileExitClosesTheLog);

TEST(TextLogExit, ExitWhileTheWorkerPrintsIntoALoggingWindowEndsNormallyEveryTime) {
  for (int run = 0; run < 5; ++run)
    EXPECT_EQ(RunChildScenario("printing-while-exit-closes-the-log", 30000), 42) << "run " << run;
}

}  // namespace
