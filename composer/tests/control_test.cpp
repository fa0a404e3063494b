/*
 * Checks how button presses, polls of the input fields and start parameters change a
 * ComposerState, with no window involved. Each test works on a state with its default values and
 * calls the control functions directly, passing in the number a field would hold. The thread
 * through them is the bookkeeping of a setting: its current value, the field copy, and the adopted
 * value that a later poll is measured against.
 */
#include "composer/control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The Pitch field as the input box shows and reads it: 10 significant digits.
double ThroughPitchField(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  return std::strtod(text, nullptr);
}

TEST(PitchButtons, LimitOnlyInTheDirectionPressed) {
  struct Case { double pitch; int button; double expected; };
  const Case cases[] = {
      {1.05, 0, 1.0}, {1.0, 0, 1.0}, {49.95, 1, 50.0}, {50.0, 1, 50.0},
      {1.005, 2, 1.0}, {49.999, 5, 50.0},
      {0.5, 1, 0.6}, {60.0, 0, 59.9},  // typed values outside 1..50 just move
  };
  for (const Case& c : cases) {
    ComposerState s;
    s.pitch = c.pitch;
    EXPECT_EQ(PressButton(s, c.button), ButtonAction::PitchUpdate);
    // Stepping by 0.1 is inexact in binary, so the result is compared within a few units in the
    // last place. The two checks after it are exact, because a press must leave the field and
    // adopted copies equal to the pitch itself.
    EXPECT_DOUBLE_EQ(s.pitch, c.expected) << c.pitch << " button " << c.button;
    EXPECT_EQ(s.pitch.field, s.pitch);
    EXPECT_EQ(s.pitch.adopted, s.pitch);
  }
}

TEST(PitchButtons, TenDigitRoundTripRendersOnceMore) {
  ComposerState s;
  PressButton(s, 0);  // 17.33 - 0.1 = 17.229999999999997
  // The field's ten digits read 17.23, which differs from the adopted 17.229999999999997, so the
  // poll takes it as an edit. Once 17.23 is adopted its text reads back equal, and the polls
  // settle.
  EXPECT_EQ(PollPitch(s, ThroughPitchField(s.pitch)), PollResult::Adopted);
  EXPECT_EQ(s.pitch, 17.23);
  EXPECT_EQ(PollPitch(s, ThroughPitchField(s.pitch)), PollResult::Unchanged);
  ComposerState t;
  PressButton(t, 1);  // 17.43: its text reads back exactly
  EXPECT_EQ(PollPitch(t, ThroughPitchField(t.pitch)), PollResult::Unchanged);
  EXPECT_EQ(PollPitch(s, std::nan("")), PollResult::Adopted);
  EXPECT_EQ(PollPitch(s, std::nan("")), PollResult::Adopted);  // NaN never matches
}

TEST(CountButtons, StopAtTwoAndLeaveThePollToReSplit) {
  ComposerState s;
  EXPECT_EQ(PressButton(s, 8), ButtonAction::PicUpdate);  // pic- at 2
  EXPECT_EQ(s.pic_num, 2);
  EXPECT_EQ(PollPicNum(s, 2), PollResult::Unchanged);
  EXPECT_EQ(PressButton(s, 9), ButtonAction::PicUpdate);  // pic+
  EXPECT_EQ(s.pic_num, 3);
  // The press moves the value to 3 but leaves adopted at 2. That difference is what makes the next
  // poll report Adopted, after which AdoptPicNum splits the source anew: 1920 / 3 = 640.
  EXPECT_EQ(s.pic_num.adopted, 2);
  EXPECT_EQ(PollPicNum(s, 3), PollResult::Adopted);
  AdoptPicNum(s, 1920, 480);
  EXPECT_EQ(s.sourceViewWidth, 640);
  EXPECT_EQ(s.pic_num.adopted, 3);

  EXPECT_EQ(PressButton(s, 10), ButtonAction::ViewUpdate);  // view- at 2
  EXPECT_EQ(s.view_num, 2);
  EXPECT_EQ(PollViewNum(s, 2), PollResult::Unchanged);
  PressButton(s, 11);
  EXPECT_EQ(s.view_num, 3);
  EXPECT_EQ(PollViewNum(s, 3), PollResult::Adopted);
  // Unlike the picture count, the view count needs no separate adopting call after its poll.
  EXPECT_EQ(s.view_num.adopted, 3);
}

TEST(OtherButtons, ToggleAndChoose) {
  ComposerState s;
  EXPECT_EQ(PressButton(s, 6), ButtonAction::Break);
  EXPECT_EQ(PressButton(s, 7), ButtonAction::Capture);
  PressButton(s, 12);
  EXPECT_EQ(s.AA, 0);
  PressButton(s, 13);
  EXPECT_EQ(s.lenticularNormal, 1);
  PressButton(s, 15);
  EXPECT_EQ(s.betaRenderer, 1);
  // Button 14 also undoes the Beta choice that button 15 has just made.
  EXPECT_EQ(PressButton(s, 14), ButtonAction::Render);
  EXPECT_EQ(s.betaRenderer, 0);
  for (int i = 16; i < ButtonCount; ++i) EXPECT_EQ(PressButton(s, i), ButtonAction::None);
}

TEST(SizePolls, RefuseAboveTheLimitsAndKeepTheLastWidth) {
  ComposerState s;
  EXPECT_EQ(PollWidth(s, 2000), PollResult::Refused);
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.width.field, 800);
  EXPECT_EQ(s.sizeChanged, 0);
  EXPECT_EQ(PollWidth(s, 1920), PollResult::Adopted);
  EXPECT_EQ(s.width, 1920);
  EXPECT_EQ(s.width.adopted, 1920);
  EXPECT_EQ(s.sizeChanged, 1);
  // Cleared so that the height poll must raise the flag itself.
  s.sizeChanged = 0;
  EXPECT_EQ(PollHeight(s, 1241), PollResult::Refused);
  EXPECT_EQ(s.height, 480);
  EXPECT_EQ(PollHeight(s, 1240), PollResult::Adopted);
  EXPECT_EQ(s.height, 1240);
  EXPECT_EQ(s.sizeChanged, 1);
}

TEST(SizePolls, TheLimitsAreTheScreensWhereItIsLarger) {
  ComposerState s;
  // This screen is smaller than 1920 x 1240 both ways, so the limits stay there.
  SetSizeLimitsForScreen(s, 1600, 900);
  EXPECT_EQ(PollWidth(s, 1921), PollResult::Refused);
  EXPECT_EQ(PollHeight(s, 1241), PollResult::Refused);
  SetSizeLimitsForScreen(s, 3840, 2160);
  EXPECT_EQ(PollWidth(s, 3841), PollResult::Refused);
  EXPECT_EQ(PollWidth(s, 3840), PollResult::Adopted);
  EXPECT_EQ(PollHeight(s, 2161), PollResult::Refused);
  EXPECT_EQ(PollHeight(s, 2160), PollResult::Adopted);
  // Both sizes are one over the limit, so the 3840 and 2160 adopted above remain.
  TakeStartParameters(s, 3841, 2161, 2, 2, 17.33);
  EXPECT_EQ(s.width, 3840);
  EXPECT_EQ(s.height, 2160);
}

TEST(CountPolls, RefuseFewerThanOne) {
  // A closed input box reads 0 everywhere: no such count may be adopted.
  for (int bad : {0, -3}) {
    ComposerState s;
    EXPECT_EQ(PollPicNum(s, bad), PollResult::Refused);
    EXPECT_EQ(s.pic_num.field, 2);
    EXPECT_EQ(s.pic_num, 2);
    EXPECT_EQ(PollViewNum(s, bad), PollResult::Refused);
    EXPECT_EQ(s.view_num.field, 2);
    EXPECT_EQ(s.view_num, 2);
  }
}

TEST(StartParameters, KeepTheLastAcceptedValue) {
  ComposerState s;
  // Neither the default 800 nor the limit 1920, so the check below can tell keeping the last value
  // from resetting or clamping it.
  s.width = 1000;
  // Each parameter is judged alone: the sizes and counts are refused while the pitch is still
  // taken.
  TakeStartParameters(s, 2000, 1241, 0, 0, 12.5);
  EXPECT_EQ(s.width, 1000);
  EXPECT_EQ(s.height, 480);
  EXPECT_EQ(s.pic_num, 2);
  EXPECT_EQ(s.view_num, 2);
  EXPECT_EQ(s.pitch, 12.5);
  TakeStartParameters(s, 1920, 1240, 3, 4, 17.33);
  EXPECT_EQ(s.width, 1920);
  EXPECT_EQ(s.height, 1240);
  EXPECT_EQ(s.pic_num, 3);
  EXPECT_EQ(s.view_num, 4);
  EXPECT_EQ(s.width.adopted, 800);  // the polls still compare with earlier runs
}

}  // namespace
