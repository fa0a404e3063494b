// The run state's transitions, one thread at a time and raced.
#include "core/runtime_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class RunStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRuntimeState(); }
};

TEST_F(RunStateTest, ARunGoesFromStartToIdleAndStopEndsWithIt) {
  EXPECT_FALSE(BeginRun()) << "no Start asked";
  ASSERT_TRUE(AskStart());
  EXPECT_FALSE(AskStart()) << "one Start pending is enough";
  EXPECT_FALSE(RunInProgress()) << "the user main function has not been entered";
  ASSERT_TRUE(BeginRun());
  EXPECT_FALSE(AskStart()) << "Start during a run";
  EXPECT_FALSE(StopRequested());
  EXPECT_TRUE(AskStop());
  EXPECT_TRUE(StopRequested());
  EXPECT_TRUE(RunInProgress());
  EXPECT_TRUE(EndRun());
  EXPECT_EQ(CurrentRunPhase(), RunPhase::Idle);
  EXPECT_FALSE(StopRequested()) << "a Stop ends with its run";
}

TEST_F(RunStateTest, StopBeforeTheRunBeganDropsTheStartAndIdleStopsOnlyCount) {
  const uint32_t stops = StopCount();
  EXPECT_FALSE(AskStop());
  EXPECT_EQ(CurrentRunPhase(), RunPhase::Idle);
  ASSERT_TRUE(AskStart());
  EXPECT_TRUE(AskStop());
  EXPECT_FALSE(BeginRun());
  EXPECT_EQ(CurrentRunPhase(), RunPhase::Idle);
  EXPECT_EQ(StopCount(), stops + 2);
}

TEST_F(RunStateTest, ExitFreezesThePhase) {
  struct Case {
    const char* name;
    bool start, begin;
  } cases[] = {{"idle", false, false}, {"a Start not begun", true, false}, {"a run", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRuntimeState();
    if (c.start) {
      ASSERT_TRUE(AskStart());
    }
    if (c.begin) {
      ASSERT_TRUE(BeginRun());
    }
    const RunPhase phase = CurrentRunPhase();
    ASSERT_TRUE(AskExit());
    EXPECT_FALSE(AskExit());
    EXPECT_TRUE(StopRequested());
    EXPECT_FALSE(BeginRun()) << "Exit wins over a Start that has not begun";
    EXPECT_FALSE(EndRun()) << "the worker leaves instead";
    EXPECT_FALSE(AskStart());
    EXPECT_EQ(CurrentRunPhase(), phase);
    EXPECT_EQ(CurrentExitStage(), ExitStage::Asked);
    MarkWorkerLeft();
    EXPECT_EQ(CurrentExitStage(), ExitStage::WorkerLeft);
    EXPECT_EQ(RunInProgress(), c.begin);
  }
}

// Many Starts at once from several threads, and the worker beginning the
// run among them: exactly one run begins.
TEST_F(RunStateTest, RacingStartsBeginOneRun) {
  for (int round = 0; round < 200; ++round) {
    ResetRuntimeState();
    std::atomic<bool> go{false};
    std::atomic<int> started{0}, begun{0}, startersDone{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&] {
        while (!go) {
        }
        for (int i = 0; i < 50; ++i) started += AskStart();
        ++startersDone;
      });
    threads.emplace_back([&] {
      while (!go) {
      }
      while (startersDone < 4) begun += BeginRun();
      begun += BeginRun();
    });
    go = true;
    for (std::thread& t : threads) t.join();
    ASSERT_EQ(started.load(), 1);
    ASSERT_EQ(begun.load(), 1);
  }
}

}  // namespace
