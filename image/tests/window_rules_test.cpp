/*
 * Checks the window rules as plain functions, with no window, against results written out by hand.
 */
#include "image/window_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomSteps, FromTheDocumentedStarts) {
  int z = 100;
  // Each result feeds the next step, so the rounding carries on: 1004 / 9 = 111, then 1114 / 9 =
  // 123.
  for (int expected : {111, 123, 137, 152}) EXPECT_EQ(z = ZoomInStep(z), expected);
  z = 100;
  for (int expected : {90, 81, 73, 66}) EXPECT_EQ(z = ZoomOutStep(z), expected);
  // At 4 the step gives 44 / 9 = 4; at 5 it gives 54 / 9 = 6 and moves again.
  for (int small = 1; small < 5; ++small) EXPECT_EQ(ZoomInStep(small), small) << "zoom in is stuck below 5";
  // 50 / 10 = 5, so zooming out from above stops at 5, the smallest zoom that can still grow.
  EXPECT_EQ(ZoomOutStep(5), 5);
  EXPECT_EQ(ZoomOutStep(6), 5);
}

TEST(ClientToImage, UnsignedHalvesAndIntegerDivision) {
  EXPECT_EQ(ClientToImage(101, 200), 50);
  EXPECT_EQ(ClientToImage(51, 200), 25);
  // 1000 / 137 is 7.3, cut to 7.
  EXPECT_EQ(ClientToImage(10, 137), 7);
  EXPECT_EQ(ClientToImage(0xFFFF, 100), 65535) << "the half is unsigned, never negative";
  EXPECT_EQ(ClientToImage(0x1FFFF, 100), 65535) << "only the 16 bits count";
}

TEST(ChoosePopup, EveryState) {
  using P = PopupChoice;
  struct Case {
    bool picking, onTarget, lineInput, control, middle;
    P expected;
  } cases[] = {
      {false, false, false, false, false, P::WindowMenu},
      {false, false, false, true, false, P::ToolsMenu},
      {false, false, false, false, true, P::ToolsMenu},   // middle = right with Ctrl
      {false, false, true, false, false, P::Nothing},     // a line input waits
      {false, false, true, true, true, P::Nothing},
      {true, true, false, false, false, P::CancelPick},
      {true, true, false, false, true, P::CancelPick},
      {true, true, true, true, false, P::CancelPick},     // the pick wins over the line input
      {true, false, false, false, false, P::Nothing},     // another image window while picking
      {true, false, false, true, true, P::Nothing},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChoosePopup(c.picking, c.onTarget, c.lineInput, c.control, c.middle), c.expected)
        << c.picking << c.onTarget << c.lineInput << c.control << c.middle;
}

TEST(ImageToolCommands, ExactlyTheToolIds) {
  // The ids are plain numbers here, not the named constants, so a renumbered command fails the
  // test too.
  auto listed = [](int id) {
    return (id >= 1015 && id <= 1019) || id == 1021 || id == 1022 || id == 1031 || id == 1032 ||
           (id >= 1034 && id <= 1043) || id == 1048 || id == 1049 || (id >= 1052 && id <= 1055) ||
           (id >= 1058 && id <= 1068) || id == 1070 || id == 1071;
  };
  // The range runs past both ends of the list, 1015 and 1071, to catch ids wrongly accepted beside
  // it.
  for (int id = 990; id <= 1080; ++id) EXPECT_EQ(IsImageToolCommand(id), listed(id)) << id;
}

}  // namespace
