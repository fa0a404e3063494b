// The control loop's decisions, as pure functions of the composer's state.
// The caller does the talking to the boxes, the images and the renderers.
#pragma once

#include "composer/composer_state.h"

// The input box's five fields, top to bottom.
enum InputField : int { FieldWidth = 0, FieldHeight = 1, FieldPicNum = 2, FieldViewNum = 3, FieldPitch = 4 };
constexpr int FieldCount = 5;

// The button box's sixteen labelled buttons, in the box's order (two columns).
enum ComposerButton : int {
  ButtonPitchDown = 0, ButtonPitchUp = 1, ButtonPitchDown001 = 2, ButtonPitchUp001 = 3,
  ButtonPitchDown0001 = 4, ButtonPitchUp0001 = 5, ButtonBreak = 6, ButtonCapture = 7,
  ButtonPicDown = 8, ButtonPicUp = 9, ButtonViewDown = 10, ButtonViewUp = 11,
  ButtonAA = 12, ButtonReverse = 13, ButtonStable = 14, ButtonBeta = 15,
};
constexpr int LabelledButtonCount = 16;
constexpr int ButtonCount = 22;  // indices polled per pass; 16 are labelled

// A render without windows accepts up to this; the Width and Height fields
// take up to MaxWidth x MaxHeight, or the screen's size where it is larger.
constexpr int MaxRenderWidth = 7680;
constexpr int MaxRenderHeight = 4320;

// The fields' limits on a screen of this size (the virtual screen: all
// monitors together).
inline void SetSizeLimitsForScreen(ComposerState& s, int screenWidth, int screenHeight) {
  s.width.range.high = screenWidth > MaxWidth ? screenWidth : MaxWidth;
  s.height.range.high = screenHeight > MaxHeight ? screenHeight : MaxHeight;
}

// Puts the output's place into the state for the lock: its client area
// begins at screen (clientX, clientY), on a virtual screen whose top-left
// corner is (screenLeft, screenTop) (negative for a monitor left of or above
// the primary) and whose height is screenHeight.
void PlaceOnScreen(ComposerState& s, int clientX, int clientY, int screenLeft, int screenTop, int screenHeight);

// The slanted sub-pixel column of the output's top-left sub-pixel while
// locked, counted from the virtual screen's lower-left corner: sub-pixel q
// of output row y lies on column this + q - y, which is 0 or more for every
// sub-pixel on the screen. The stable and Beta renderers walk their grid
// from there.
long long LockedSlantColumn(const ComposerState& s);

// Keys of the output window that step the any-slant renderer's grid (and
// choose that renderer): J and K the slant by -/+0.001 sub-pixel columns
// per row, U and I by -/+0.1, O and P the phase by -/+0.1. True when the
// key was one of them.
constexpr double SlantFineStep = 0.001, SlantCoarseStep = 0.1, PhaseStep = 0.1;
constexpr double SlantLimit = 100, PhaseLimit = 1e6;  // both ways, as --slant and --phase take
bool StepGridByKey(ComposerState& s, int key);

// Start reads the five fields into the working values; a refused value keeps
// the last accepted one. The Field and Adopted copies stay as they are.
void TakeStartParameters(ComposerState& s, int width, int height, int picNum, int viewNum,
                         double pitch);

enum class ButtonAction {
  None,         // no such button
  PitchUpdate,  // show pitch in FieldPitch (10 digits), then render
  PicUpdate,    // show pic_num in FieldPicNum, then render
  ViewUpdate,   // show view_num in FieldViewNum, then render
  Render,
  Capture,      // save the output as "lenti_test.png", then render
  Break,        // end the run
};

// Applies button i's change to the state and says what the caller does next.
ButtonAction PressButton(ComposerState& s, int index);

enum class PollResult {
  Unchanged,  // the field holds the adopted value
  Adopted,    // the new value is in the state: act on it
  Refused,    // the caller writes the Adopted value back into the field
};

// View_num: on Adopted, render.
PollResult PollViewNum(ComposerState& s, int fieldValue);
// Pic_num: on Adopted, re-split the source (AdoptPicNum, resample, render).
PollResult PollPicNum(ComposerState& s, int fieldValue);
// Pitch: on Adopted, render. A NaN never equals the adopted value.
PollResult PollPitch(ComposerState& s, double fieldValue);
// Width and Height: on Adopted, sizeChanged is 1.
PollResult PollWidth(ComposerState& s, int fieldValue);
PollResult PollHeight(ComposerState& s, int fieldValue);

// The state side of re-splitting for picField views of a source of this size.
void AdoptPicNum(ComposerState& s, int sourceWidth, int sourceHeight);
