// The run state's transitions, one thread at a time and raced.
#include "core/runtime_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class RunPhases : public ::testing::Test {
 protected:
  // The run state outlives a test, so each one starts from a reset: phase Idle, no Exit asked.
  void SetUp() override { ResetRuntimeState(); }
};

TEST_F(RunPhases, ARunGoesFromStartToIdleAndStopEndsWithIt) {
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
  EXPECT_TRUE(FinishRun());
  EXPECT_EQ(CurrentRunPhase(), RunPhase::Idle);
  EXPECT_FALSE(StopRequested()) << "a Stop ends with its run";
}

TEST_F(RunPhases, StopBeforeTheRunBeganDropsTheStartAndIdleStopsOnlyCount) {
  // The count is compared as a difference. Both Stops below add to it, the refused one from Idle
  // as well as the one that drops the Start, hence plus 2.
  const uint32_t stops = StopCount();
  EXPECT_FALSE(AskStop());
  EXPECT_EQ(CurrentRunPhase(), RunPhase::Idle);
  ASSERT_TRUE(AskStart());
  EXPECT_TRUE(AskStop());
  EXPECT_FALSE(BeginRun());
  EXPECT_EQ(CurrentRunPhase(), RunPhase::Idle);
  EXPECT_EQ(StopCount(), stops + 2);
}

TEST_F(RunPhases, ExitFreezesThePhase) {
  // The flags build on each other: a run can only begin after a Start, so begin without start
  // would fail at BeginRun.
  struct Case {
    const char* name;
    bool start, begin;
  } cases[] = {{"idle", false, false}, {"a Start not begun", true, false}, {"a run", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before ended with the worker marked as left, and from there neither a Start nor an
    // Exit would be taken.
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
    // Exit counts as a request to stop in each of the three phases, even with no run to stop.
    EXPECT_TRUE(StopRequested());
    EXPECT_FALSE(BeginRun()) << "Exit wins over a Start that has not begun";
    EXPECT_FALSE(FinishRun()) << "the worker leaves instead";
    EXPECT_FALSE(AskStart());
    EXPECT_EQ(CurrentRunPhase(), phase);
    EXPECT_EQ(CurrentExitStage(), ExitStage::Asked);
    MarkWorkerLeft();
    EXPECT_EQ(CurrentExitStage(), ExitStage::WorkerLeft);
    // FinishRun was refused, so a run that had begun still reads as in progress after the worker
    // has left.
    EXPECT_EQ(RunInProgress(), c.begin);
  }
}

// Every call from every phase, with no Exit asked: what it returns and the
// phase it leaves. A call that is not allowed from a phase changes nothing.
TEST_F(RunPhases, EveryCallFromEveryPhase) {
  // The values index callNames below, so the two must keep the same order.
  enum class Call { AskStart, AskStop, AskExit, BeginRun, FinishRun, MarkWorkerLeft };
  constexpr RunPhase I = RunPhase::Idle, S = RunPhase::Starting, R = RunPhase::Running, P = RunPhase::Stopping;
  struct Case {
    RunPhase from;
    Call call;
    bool result;
    RunPhase to;
    ExitStage exit;
  } cases[] = {
      {I, Call::AskStart, true, S, ExitStage::None},    {S, Call::AskStart, false, S, ExitStage::None},
      {R, Call::AskStart, false, R, ExitStage::None},   {P, Call::AskStart, false, P, ExitStage::None},
      {I, Call::AskStop, false, I, ExitStage::None},    {S, Call::AskStop, true, I, ExitStage::None},
      {R, Call::AskStop, true, P, ExitStage::None},     {P, Call::AskStop, false, P, ExitStage::None},
      {I, Call::AskExit, true, I, ExitStage::Asked},    {S, Call::AskExit, true, S, ExitStage::Asked},
      {R, Call::AskExit, true, R, ExitStage::Asked},    {P, Call::AskExit, true, P, ExitStage::Asked},
      {I, Call::BeginRun, false, I, ExitStage::None},   {S, Call::BeginRun, true, R, ExitStage::None},
      {R, Call::BeginRun, false, R, ExitStage::None},   {P, Call::BeginRun, false, P, ExitStage::None},
      {I, Call::FinishRun, false, I, ExitStage::None},     {S, Call::FinishRun, false, S, ExitStage::None},
      {R, Call::FinishRun, true, I, ExitStage::None},      {P, Call::FinishRun, true, I, ExitStage::None},
      // Leaving without Exit asked moves nothing (it returns nothing either).
      {I, Call::MarkWorkerLeft, false, I, ExitStage::None}, {S, Call::MarkWorkerLeft, false, S, ExitStage::None},
      {R, Call::MarkWorkerLeft, false, R, ExitStage::None}, {P, Call::MarkWorkerLeft, false, P, ExitStage::None},
  };
  // Picked by the numeric value of RunPhase, so the names must follow the order of its
  // enumerators.
  const char* phaseNames[] = {"Idle", "Starting", "Running", "Stopping"};
  const char* callNames[] = {"AskStart", "AskStop", "AskExit", "BeginRun", "FinishRun", "MarkWorkerLeft"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(callNames[static_cast<int>(c.call)]) + " from " +
                 phaseNames[static_cast<int>(c.from)]);
    ResetRuntimeState();
    // Each phase reached the way the program reaches it.
    if (c.from != I) ASSERT_TRUE(AskStart());
    // Stopping is reached through all three steps: Start to Starting, begin to Running, Stop to
    // Stopping. Starting needs the first step only.
    if (c.from == R || c.from == P) ASSERT_TRUE(BeginRun());
    if (c.from == P) ASSERT_TRUE(AskStop());
    ASSERT_EQ(CurrentRunPhase(), c.from);
    // MarkWorkerLeft returns nothing, so its rows expect this initial false.
    bool result = false;
    switch (c.call) {
      case Call::AskStart: result = AskStart(); break;
      case Call::AskStop: result = AskStop(); break;
      case Call::AskExit: result = AskExit(); break;
      case Call::BeginRun: result = BeginRun(); break;
      case Call::FinishRun: result = FinishRun(); break;
      case Call::MarkWorkerLeft: MarkWorkerLeft(); break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(CurrentRunPhase(), c.to);
    EXPECT_EQ(CurrentExitStage(), c.exit);
  }
}

// The worker begins the run while Stop comes: either the Stop drops the
// Start or it stops the run that began, never neither.
TEST_F(RunPhases, StopRacingTheRunsBeginIsNeverLost) {
  constexpr int Rounds = 100000;
  // Each round, ready goes from 0 to 2 as both threads arrive, which lets them go at nearly the
  // same moment, and to 4 once the Stop has been asked.
  std::atomic<int> round{0}, ready{0};
  std::atomic<bool> stopTook{false};
  int lost = 0;
  std::thread stopper([&] {
    for (int r = 1; r <= Rounds; ++r) {
      // Spinning instead of sleeping keeps the two calls close enough together to collide.
      while (round.load() != r) {
      }
      ++ready;
      while (ready.load() < 2) {
      }
      // Stored before ready is raised, so the main thread, on seeing 4, reads this round's answer
      // and not the last one's.
      stopTook = AskStop();
      ready += 2;
    }
  });
  for (int r = 1; r <= Rounds; ++r) {
    ResetRuntimeState();
    AskStart();  // from Idle: always taken
    // Cleared before the round is published; the other way round, the stopper's arrival could be
    // wiped out and the count would no longer add up.
    ready = 0;
    round = r;
    ++ready;
    while (ready.load() < 2) {
    }
    const bool begun = BeginRun();
    // Without this wait the phase could be read before the Stop took effect, and the next reset
    // could run into a Stop still under way.
    while (ready.load() < 4) {
    }
    const RunPhase phase = CurrentRunPhase();
    // Taken before the run began: the Start was dropped; after: the run stops.
    const RunPhase expected = begun ? RunPhase::Stopping : RunPhase::Idle;
    // With the Start always pending, AskStop must return true in either order; a false, or a phase
    // that does not fit BeginRun's answer, is a lost Stop.
    if (!stopTook || phase != expected) ++lost;
  }
  stopper.join();
  EXPECT_EQ(lost, 0) << "Stops lost";
}

// Many Starts at once from several threads, and the worker beginning the
// run among them: exactly one run begins.
TEST_F(RunPhases, RacingStartsBeginOneRun) {
  for (int round = 0; round < 200; ++round) {
    ResetRuntimeState();
    std::atomic<bool> go{false};
    std::atomic<int> started{0}, begun{0}, startersDone{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&] {
        while (!go) {
        }
        // Adds 1 for each Start taken. No run is finished here, so the phase never returns to Idle
        // and just one of the 200 calls can succeed.
        for (int i = 0; i < 50; ++i) started += AskStart();
        ++startersDone;
      });
    threads.emplace_back([&] {
      while (!go) {
      }
      while (startersDone < 4) begun += BeginRun();
      // The one Start may be taken after the loop's last BeginRun but before the loop sees the
      // fourth starter done; this call picks it up.
      begun += BeginRun();
    });
    go = true;
    // The threads use this round's locals by reference, so they must end before the counts are
    // read and the locals go.
    for (std::thread& t : threads) t.join();
    ASSERT_EQ(started.load(), 1);
    ASSERT_EQ(begun.load(), 1);
  }
}

}  // namespace
