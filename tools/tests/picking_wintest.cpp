// The pickers on real image windows, fed with posted mouse messages.
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/mailbox_win.h"
#include "core/message_pumps_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "image/image_slots_win.h"
#include "tools/tests/pick_fixture.h"
#include "tools/picking_win.h"

using namespace pick_fixture;

namespace {

// Runs the pickers on the worker and feeds them one mouse message at a time. StartPick returns
// once the picker is waiting, Click and Move return once it has taken the message, and PickStatus
// gives the result: 0 for a pick, 1 for a cancel, 2 for a refusal. Guides are drawn by inverting
// pixels, so drawing one again at the same place erases it. The tests therefore compare the image
// with a copy made before the pick, where a guide left behind or erased in the wrong place shows
// as a difference.
constexpr int W = 200, H = 150;  // large enough to stay at 100%

// Slot 1 is the target and slot 2 a bystander of the same size and pattern, so the one copy in
// `original` serves to check both.
class Picking : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    OnWorker([&] {
      ASSERT_EQ(QOR_CreateImage(1, "target", 0, 0, W, H, 100), 0);
      ASSERT_EQ(QOR_CreateImage(2, "other", 300, 0, W, H, 100), 0);
      // At any other zoom the window positions in the tests would not be the pixel positions they
      // expect.
      ASSERT_EQ(ImageSlots[1].zoom, 100);
      FillPattern(1);
      FillPattern(2);
      // The copy must be taken after the pattern is in and before any pick draws.
      original = Bytes(1);
    });
    target = WindowOf(1);
    ASSERT_TRUE(target);
  }
  // Copies the buffer on the worker, which also draws the guides, so the copy cannot catch a guide
  // half drawn.
  std::vector<uint8_t> Now(int slot = 1) {
    return FromWorker<std::vector<uint8_t>>([slot] { return Bytes(slot); });
  }
  uint32_t Pixel(int x, int y) {
    return FromWorker<uint32_t>([=] { return ImageBits[1][y * W + x]; });
  }
  uint32_t Original(int x, int y) const { return reinterpret_cast<const uint32_t*>(original.data())[y * W + x]; }
  // A guide flips the 24 colour bits and leaves the top byte as it was.
  bool Inverted(int x, int y) { return Pixel(x, y) == (Original(x, y) ^ 0xFFFFFFu); }
  // The label's text without its leading spaces; a label of spaces alone gives an empty string.
  static std::wstring Label() {
    wchar_t text[128] = {};
    GetWindowTextW(StatusLabel, text, 128);
    std::wstring s = text;
    const size_t first = s.find_first_not_of(L' ');
    return first == std::wstring::npos ? L"" : s.substr(first);
  }
  static std::wstring RestLabel() { return std::to_wstring(ColorDepth) + L"-bit color"; }

  HWND target = nullptr;
  std::vector<uint8_t> original;
  // -7 is not a result these tests expect, so it shows an output that was not written.
  int out[4] = {-7, -7, -7, -7};
};

TEST_F(Picking, TwoPointPickersGiveTheirPointsAndLeaveTheImageAsItWas) {
  // The circle cases expect -7 in the fourth place because PickCircle has just three outputs.
  struct Case {
    const char* name;
    int kind;  // 0 rectangle, 1 line, 2 circle
    int first[2], second[2];
    int expected[4];  // the rectangle and line outputs, or cx, cy, r
  } cases[] = {
      {"rectangle sorted", 0, {40, 30}, {10, 5}, {10, 5, 40, 30}},
      {"rectangle degenerate", 0, {7, 8}, {7, 8}, {7, 8, 7, 8}},
      {"line in click order", 1, {40, 30}, {10, 5}, {40, 30, 10, 5}},
      {"circle 3-4-5", 2, {20, 20}, {23, 24}, {20, 20, 5, -7}},
      {"circle rounds half up", 2, {20, 20}, {22, 23}, {20, 20, 4, -7}},  // sqrt 13 = 3.61
      {"circle rounds down", 2, {20, 20}, {21, 22}, {20, 20, 2, -7}},     // sqrt 5 = 2.24
      {"circle of radius 0", 2, {20, 20}, {20, 20}, {20, 20, 0, -7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int& v : out) v = -7;
    // The lambda refers to `c` and `out` and runs on the worker, so the pick has to end before
    // this turn of the loop does.
    StartPick([&] {
      if (c.kind == 0) return PickRectangle(1, out[0], out[1], out[2], out[3]);
      if (c.kind == 1) return PickLine(1, out[0], out[1], out[2], out[3]);
      return PickCircle(1, out[0], out[1], out[2]);
    });
    EXPECT_EQ(Label(), L"Click the first point");
    EXPECT_EQ(GetWindowLongW(MainWindow, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0) << "no drops while picking";
    Click(target, c.first[0], c.first[1]);
    EXPECT_EQ(Label(), L"Click the second point");
    // The rubber band follows the mouse into the target, whatever image is current.
    OnWorker([] { QOR_SelectImage(2); });
    Move(target, 30, 25);
    if (c.kind == 1) {
      EXPECT_TRUE(Inverted(30, 25)) << "the line reaches the mouse";
    } else if (c.kind == 0) {
      // (30, first y) is the box corner level with the first point, so it is inverted wherever
      // that point lies.
      EXPECT_TRUE(Inverted(30, c.first[1])) << "the box's edge through the first point";
    }
    EXPECT_NE(Now(), original);
    // A second move makes the picker erase the figure at the old mouse position before it draws
    // the next; the final comparison shows whether both were removed.
    Move(target, 33, 20);
    Click(target, c.second[0], c.second[1]);
    ASSERT_EQ(PickStatus(), 0);
    EXPECT_EQ(std::vector<int>(out, out + 4), std::vector<int>(c.expected, c.expected + 4));
    EXPECT_EQ(Now(), original) << "every figure was erased where it was drawn";
    EXPECT_EQ(PickMode.load(), 0);
    EXPECT_EQ(FromWorker<int>([] { return PickTarget; }), -1);
    EXPECT_EQ(Label(), RestLabel());
    EXPECT_NE(GetWindowLongW(MainWindow, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0) << "drops again after the pick";
  }
  // Slot 2 was current during the picks, so a figure drawn into the current image instead of the
  // target would show here.
  OnWorker([&] { EXPECT_EQ(Bytes(2), original) << "the other image was never drawn into"; });
}

TEST_F(Picking, ZoomedWindowHalvesPositions) {
  OnWorker([] {
    SetImageZoom(1, 200);
    // Selecting the other image first makes the check below prove that the picker itself switches
    // to slot 1.
    QOR_SelectImage(2);
  });
  StartPick([&] { return PickPoint(1, out[0], out[1]); });
  EXPECT_EQ(FromWorker<long>([] { return CurrentImage; }), 1) << "the pick makes its slot current";
  // PickPoint leaves the move flag set, so waiting for it to be taken would run into the timeout.
  Move(target, 300, 300, false);  // a plain point ignores movement
  // At 200 % the position is halved and rounded down: 101 gives 50 and 51 gives 25.
  Click(target, 101, 51);
  ASSERT_EQ(PickStatus(), 0);
  EXPECT_EQ(out[0], 50);
  EXPECT_EQ(out[1], 25);
  EXPECT_EQ(FromWorker<long>([] { return CurrentImage; }), 1) << "and it stays current";
}

TEST_F(Picking, RightClickForgetsTheFirstPointOrCancels) {
  StartPick([&] { return PickRectangle(1, out[0], out[1], out[2], out[3]); });
  Click(target, 5, 5);
  Move(target, 20, 20);
  RightClick(target);
  EXPECT_EQ(Now(), original) << "the rubber band is erased";
  EXPECT_EQ(Label(), L"Click the first point");
  Click(target, 30, 30);
  // The result starts at (30, 30), which shows that the first point (5, 5) was really dropped and
  // the pick started over.
  Click(target, 40, 35);
  ASSERT_EQ(PickStatus(), 0);
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{30, 30, 40, 35}));

  // Before the first point a right or a middle click cancels.
  for (UINT button : {WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    StartPick([&] { return PickLine(1, out[0], out[1], out[2], out[3]); });
    // Both buttons set the same cancel flag, which is the one Feed waits on for them.
    Feed(target, button, 3, 3);
    EXPECT_EQ(PickStatus(), 1);
    EXPECT_EQ(Now(), original);
    EXPECT_EQ(Label(), RestLabel());
  }
}

TEST_F(Picking, OnePointGuidesFollowTheMouseAndAreErasedWhereTheyWere) {
  struct Case {
    const char* name;
    int kind;  // 0 row, 1 column, 2 placement 9 x 9, 3 placement 8 x 8
  } cases[] = {{"row", 0}, {"column", 1}, {"placement 9 x 9", 2}, {"placement 8 x 8", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPick([&] {
      switch (c.kind) {
        case 0: return PickRow(1, out[0], out[1]);
        case 1: return PickColumn(1, out[0], out[1]);
        case 2: return PickPlacement(1, 9, 9, out[0], out[1]);
        default: return PickPlacement(1, 8, 8, out[0], out[1]);
      }
    });
    EXPECT_EQ(Label(), L"Click a point");
    Move(target, 30, 20);
    // The row and column guides cross the whole image and are one pixel thick, so the neighbouring
    // line must be untouched. For the boxes, (28, 18) lies two pixels in from the corner (26, 16)
    // both ways: on a diagonal, but off the border.
    switch (c.kind) {
      case 0: EXPECT_TRUE(Inverted(0, 20) && Inverted(W - 1, 20) && !Inverted(0, 19)); break;
      case 1: EXPECT_TRUE(Inverted(30, 0) && Inverted(30, H - 1) && !Inverted(29, 0)); break;
      // The box spans 26..34 x 16..24 (9 x 9) or 26..33 x 16..23 (8 x 8).
      case 2: EXPECT_TRUE(Inverted(26, 20) && Inverted(34, 20) && Inverted(28, 18)) << "diagonals from 9 x 9"; break;
      default: EXPECT_TRUE(Inverted(26, 20) && Inverted(33, 20) && !Inverted(28, 18)) << "no diagonals below 9"; break;
    }
    // The guide at (10, 10) does not touch the positions checked next (the boxes now start at 6),
    // so an inverted pixel there could only be left from the old guide.
    Move(target, 10, 10);
    switch (c.kind) {
      case 0: EXPECT_FALSE(Inverted(0, 20)) << "the old guide is gone"; break;
      case 1: EXPECT_FALSE(Inverted(30, 0)) << "the old guide is gone"; break;
      default: EXPECT_FALSE(Inverted(26, 20)) << "the old box is gone"; break;
    }
    // The click differs from the last move, so the outputs must come from the click and not from
    // the guide's position.
    Click(target, 12, 13);
    ASSERT_EQ(PickStatus(), 0);
    EXPECT_EQ(out[0], 12);
    EXPECT_EQ(out[1], 13);
    EXPECT_EQ(Now(), original);
  }
  // A cancel erases the guide as well.
  StartPick([&] { return PickRow(1, out[0], out[1]); });
  Move(target, 5, 6);
  RightClick(target);
  EXPECT_EQ(PickStatus(), 1);
  EXPECT_EQ(Now(), original);
}

// The mouse position outlives a pick: a plain point leaves its moves pending
// (and still takes the position), and the next guided pick draws its guide
// there before the mouse moves again.
TEST_F(Picking, GuidesStartWhereThePointPickLeftTheMouse) {
  StartPick([&] { return PickPoint(1, out[0], out[1]); });
  Move(target, 30, 40, false);
  ASSERT_TRUE(SyncWorker() && SyncWorker());  // the picker has looked at the flags since
  EXPECT_EQ(FromWorker<int>([] { return MovePending; }), 1) << "a plain point leaves the move alone";
  Click(target, 12, 13);
  ASSERT_EQ(PickStatus(), 0);
  EXPECT_EQ(Now(), original);

  struct Case {
    const char* name;
    int kind;  // 0 row, 1 column, 2 placement 9 x 9 (spanning 26..34 x 36..44)
  } cases[] = {{"row", 0}, {"column", 1}, {"placement", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPick([&] {
      if (c.kind == 0) return PickRow(1, out[0], out[1]);
      if (c.kind == 1) return PickColumn(1, out[0], out[1]);
      return PickPlacement(1, 9, 9, out[0], out[1]);
    });
    ASSERT_TRUE(SyncWorker());
    switch (c.kind) {
      case 0: EXPECT_TRUE(Inverted(0, 40) && Inverted(W - 1, 40) && !Inverted(0, 39) && !Inverted(0, 0)); break;
      case 1: EXPECT_TRUE(Inverted(30, 0) && Inverted(30, H - 1) && !Inverted(29, 0) && !Inverted(0, 0)); break;
      default: EXPECT_TRUE(Inverted(30, 36) && Inverted(26, 40) && Inverted(28, 38) && !Inverted(25, 40)); break;
    }
    RightClick(target);
    ASSERT_EQ(PickStatus(), 1);
    EXPECT_EQ(Now(), original);
  }
}

TEST_F(Picking, StopEndsThePickAsACancelAndStaysSetForTheProgram) {
  std::atomic<int> stopSeen{-1};
  // The pick runs inside the user program here, so that the program can ask about the Stop after
  // the picker has returned. The lambda uses locals of this test, which is why the test waits for
  // the run to finish.
  Program.main = [&] {
    status = PickRectangle(1, out[0], out[1], out[2], out[3]);
    stopSeen = QOR_StopRequested();
  };
  // Read before the start, so that a higher count can only mean that this run has ended.
  const int before = Program.runsFinished.load();
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return PickMode.load() == 1; }));
  Click(target, 5, 5);
  Move(target, 20, 20);
  // Makes sure a rubber band is there when the Stop comes; otherwise the later check that it was
  // erased would prove nothing.
  ASSERT_NE(Now(), original);
  Command(CommandStop);
  ASSERT_TRUE(WaitFor([&] { return Program.runsFinished.load() > before; }));
  EXPECT_EQ(status.load(), 1) << "a stop is a cancel: nobody picked these points";
  EXPECT_EQ(stopSeen.load(), 1) << "the user program still sees the Stop";
  EXPECT_EQ(Now(), original) << "the rubber band is erased";
  EXPECT_EQ(PickMode.load(), 0);
}

// The composer goes on after a Stop (only "break" ends it): its later picks
// must still wait for their clicks, while the program keeps seeing the Stop.
TEST_F(Picking, AfterAStopInARunLaterPicksStillWaitForTheirClick) {
  std::atomic<int> first{-1}, stopSeen{-1};
  Program.main = [&] {
    first = PickPoint(1, out[0], out[1]);
    stopSeen = QOR_StopRequested();
    status = PickPoint(1, out[2], out[3]);
  };
  status = -1;
  const int before = Program.runsFinished.load();
  Command(CommandStart);
  ASSERT_TRUE(WaitFor([] { return PickMode.load() == 1; }));
  Command(CommandStop);
  ASSERT_TRUE(WaitFor([&] { return first.load() != -1; }));
  EXPECT_EQ(first.load(), 1) << "the Stop that came while it waited cancelled the first pick";
  EXPECT_EQ(stopSeen.load(), 1);
  ASSERT_TRUE(WaitFor([] { return PickMode.load() == 1; }, 3000)) << "the second pick ended at once";
  ASSERT_TRUE(SyncWorker());
  EXPECT_EQ(status.load(), -1) << "the second pick still waits";
  Click(target, 7, 9);
  ASSERT_TRUE(WaitFor([&] { return Program.runsFinished.load() > before; }));
  EXPECT_EQ(status.load(), 0);
  EXPECT_EQ(out[2], 7);
  EXPECT_EQ(out[3], 9);
}

// Outside a run the same: a Stop while idle does not end a pick begun after
// it; one chosen while the pick waits cancels it.
TEST_F(Picking, AStopEndsOnlyThePickItFindsWaiting) {
  Command(CommandStop);
  StartPick([&] { return PickPoint(1, out[0], out[1]); });
  EXPECT_EQ(PickStatus(300), -1) << "an earlier Stop ended the pick";
  Command(CommandStop);
  EXPECT_EQ(PickStatus(), 1);
  EXPECT_EQ(PickMode.load(), 0);
}

TEST_F(Picking, ClosingOrReplacingTheTargetEndsThePick) {
  // Closed: status 1 at once, and the worker serves requests again.
  StartPick([&] { return PickCircle(1, out[0], out[1], out[2]); });
  Click(target, 5, 5);
  // Posted directly and not through Feed, because a close sets none of the flags that Feed waits
  // for.
  PostMessageW(target, WM_CLOSE, 0, 0);
  EXPECT_EQ(PickStatus(3000), 1);
  EXPECT_EQ(PickMode.load(), 0);
  EXPECT_EQ(Label(), RestLabel());
  // A request from the main thread needs the worker to answer, so its success shows that the
  // picker no longer holds the worker.
  OnMainThread([] { EXPECT_EQ(RequestCreateImage(5, "after", 10, 10, 32), 0); });

  // Replaced by a resize (a new window over new pixels): status 1, nothing drawn into them.
  OnWorker([] { FillPattern(2); });
  const HWND other = WindowOf(2);
  StartPick([&] { return PickRow(2, out[0], out[1]); });
  Move(other, 3, 4);
  // The guide stands on row 4, which also exists in the new image of 10 rows. An erase done after
  // the resize would invert that row in the fresh zero pixels.
  OnWorker([] { QOR_ResizeImage(2, 20, 10); });
  EXPECT_EQ(PickStatus(3000), 1);
  OnWorker([] { EXPECT_EQ(Bytes(2), std::vector<uint8_t>(20 * 10 * 4, 0)) << "no guide erased into the new image"; });
}

TEST_F(Picking, AClickAndARightClickInOnePassDoNotCancelTheNextPick) {
  StartPick([&] { return PickLine(1, out[0], out[1], out[2], out[3]); });
  Click(target, 5, 5);
  OnWorker([&] {  // both arrive before the picker looks again
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(9, 9));
    PostMessageW(target, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(9, 9));
    PumpMessages();
  });
  // The left click completes the line even though a cancel is pending as well. That cancel must be
  // dropped with the pick.
  ASSERT_EQ(PickStatus(), 0);
  EXPECT_EQ(out[2], 9);

  StartPick([&] { return PickPoint(1, out[0], out[1]); });
  // A cancel left over from the pick before would end this one at once with status 1, so -1 after
  // 300 ms shows that it was cleared.
  EXPECT_EQ(PickStatus(300), -1) << "the next pick still waits";
  Click(target, 4, 6);
  EXPECT_EQ(PickStatus(), 0);
  EXPECT_EQ(out[0], 4);
}

TEST_F(Picking, PickersRefuseBadSlotsAndNestedPicks) {
  // These calls run on the worker itself and must return at once: status 2, outputs untouched and
  // no pick mode left on.
  OnWorker([&] {
    for (int slot : {-1, -256, 256, 1000, 7}) {  // 7 is free
      int x = -7, y = -7, r = -7;
      EXPECT_EQ(PickPoint(slot, x, y), 2) << slot;
      EXPECT_EQ(PickCircle(slot, x, y, r), 2) << slot;
      EXPECT_EQ(PickPlacement(slot, 4, 4, x, y), 2) << slot;
      EXPECT_EQ(x, -7);
      EXPECT_EQ(r, -7);
    }
    EXPECT_EQ(PickMode.load(), 0);
  });
  StartPick([&] { return PickRectangle(1, out[0], out[1], out[2], out[3]); });
  Click(target, 5, 5);
  Move(target, 15, 15);
  // Taken with the rubber band showing, so the comparison after the refused pick also notices a
  // band that was erased.
  const std::vector<uint8_t> banded = Now();
  OnWorker([] {  // as a tool command queued before the pick would
    int x = -7, y = -7;
    EXPECT_EQ(PickRow(1, x, y), 2);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(PickMode.load(), 1) << "the outer pick still runs";
    EXPECT_EQ(PickTarget, 1);
  });
  EXPECT_EQ(Now(), banded) << "the refused pick drew nothing";
  // The outer pick finishes with its own first point (5, 5), so the nested call did not disturb
  // its state.
  Click(target, 20, 25);
  ASSERT_EQ(PickStatus(), 0);
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{5, 5, 20, 25}));
  EXPECT_EQ(Now(), original);
}

// ---------------------------------------------------------------- Exit

// Chooses Area(CrCb) on the image window, clicks its first corner and, with
// the rubber band waiting for the second, chooses Exit.
DWORD WINAPI ClickOneCornerThenExit(LPVOID window) {
  const HWND target = static_cast<HWND>(window);
  PostMessageW(target, WM_COMMAND, CommandInfoAreaCrCb, 0);
  WaitFor([] { return PickMode.load() == 1; });
  PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  WaitFor([] { return StatusLabelText() == L"Click the second point"; });
  PostMessageW(MainWindow, WM_COMMAND, CommandExit, 0);
  return 0;
}

// 42 when the framework ended the normal way with the pick over: a worker
// cut off after 2 s inside the pick ends the process at once with Exit's 0.
int ExitWhileAPickWaits() {
  Program.setup = [] {
    QOR_CreateImage(0, "target", 0, 0, W, H, 100);
    CloseHandle(CreateThread(nullptr, 0, ClickOneCornerThenExit, ImageSlots[0].window, 0, nullptr));
  };
  const int code = RunFramework(GetModuleHandleW(nullptr), 0, nullptr);
  return code == 0 && PickMode.load() == 0 ? 42 : 43;
}
ChildScenario ExitWhilePicking("exit-while-a-pick-waits", ExitWhileAPickWaits);

TEST(PickingExit, ExitWhileAPickWaitsEndsThePickAndTheProgramTheNormalWay) {
  EXPECT_EQ(RunChildScenario("exit-while-a-pick-waits", 30000), 42);
}

}  // namespace
