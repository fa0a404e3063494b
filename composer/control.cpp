#include "composer/control.h"

#include <climits>

namespace {

void StepPitch(ComposerState& s, double step) {
  s.pitch = s.pitch + step;
  // Only the direction pressed is limited: a typed pitch outside 1..50 moves
  // by the step without being pulled in by the opposite button.
  if (step < 0 && s.pitch < 1) s.pitch = 1;
  if (step > 0 && s.pitch > 50) s.pitch = 50;
  s.pitchField = s.pitchAdopted = s.pitch;
}

// "pic-" and "view-" stop at 2; the increments have no limit but the int's.
int StepCount(int value, int step) {
  if (step < 0) return value - 1 < 2 ? 2 : value - 1;
  return value == INT_MAX ? value : value + 1;
}

}  // namespace

int ScreenPhase(int clientX, int clientY, int screenLeft, int screenTop, int screenHeight) {
  // A sub-pixel column is a third of a pixel across; the grid slants one
  // sub-pixel to the right per row down.
  const long long phase =
      3LL * (static_cast<long long>(clientX) - screenLeft) + (static_cast<long long>(screenTop) + screenHeight - clientY);
  return phase < 0 ? 0 : phase > INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(phase);
}

void TakeStartParameters(ComposerState& s, int width, int height, int picNum, int viewNum,
                         double pitch) {
  if (AcceptWidth(s, width)) s.width = width;
  if (AcceptHeight(s, height)) s.height = height;
  if (AcceptPicNum(picNum)) s.pic_num = picNum;
  if (AcceptViewNum(viewNum)) s.view_num = viewNum;
  s.pitch = pitch;
}

ButtonAction PressButton(ComposerState& s, int index) {
  static constexpr double PitchSteps[6] = {-0.1, 0.1, -0.01, 0.01, -0.001, 0.001};
  switch (index) {
    case 0: case 1: case 2: case 3: case 4: case 5:
      StepPitch(s, PitchSteps[index]);
      return ButtonAction::PitchUpdate;
    case 6:
      return ButtonAction::Break;
    case 7:
      return ButtonAction::Capture;
    case 8: case 9:
      // picAdopted keeps the old field value, so the Pic_num poll of this
      // pass re-splits the source for the new count.
      s.pic_num = StepCount(s.pic_num, index == 8 ? -1 : 1);
      s.picAdopted = s.picField;
      s.picField = s.pic_num;
      return ButtonAction::PicUpdate;
    case 10: case 11:
      s.view_num = StepCount(s.view_num, index == 10 ? -1 : 1);
      s.viewAdopted = s.viewField;
      s.viewField = s.view_num;
      return ButtonAction::ViewUpdate;
    case 12:
      s.AA = s.AA == 0 ? 1 : 0;
      return ButtonAction::Render;
    case 13:
      s.lenticularNormal = s.lenticularNormal == 0 ? 1 : 0;
      return ButtonAction::Render;
    case 14:
      s.betaRenderer = 0;
      return ButtonAction::Render;
    case 15:
      s.betaRenderer = 1;
      return ButtonAction::Render;
    default:
      return ButtonAction::None;
  }
}

PollResult PollViewNum(ComposerState& s, int fieldValue) {
  s.viewField = fieldValue;
  if (fieldValue == s.viewAdopted) return PollResult::Unchanged;
  if (!AcceptViewNum(fieldValue)) {
    s.viewField = s.viewAdopted;
    return PollResult::Refused;
  }
  s.view_num = s.viewAdopted = fieldValue;
  return PollResult::Adopted;
}

PollResult PollPicNum(ComposerState& s, int fieldValue) {
  s.picField = fieldValue;
  if (fieldValue == s.picAdopted) return PollResult::Unchanged;
  if (!AcceptPicNum(fieldValue)) {
    s.picField = s.picAdopted;
    return PollResult::Refused;
  }
  return PollResult::Adopted;
}

PollResult PollPitch(ComposerState& s, double fieldValue) {
  s.pitchField = fieldValue;
  if (fieldValue == s.pitchAdopted) return PollResult::Unchanged;
  s.pitch = s.pitchAdopted = fieldValue;
  return PollResult::Adopted;
}

PollResult PollWidth(ComposerState& s, int fieldValue) {
  s.widthField = fieldValue;
  if (fieldValue == s.widthAdopted) return PollResult::Unchanged;
  if (!AcceptWidth(s, fieldValue)) {
    s.widthField = s.widthAdopted;
    return PollResult::Refused;
  }
  s.width = s.widthAdopted = fieldValue;
  s.sizeChanged = 1;
  return PollResult::Adopted;
}

PollResult PollHeight(ComposerState& s, int fieldValue) {
  s.heightField = fieldValue;
  if (fieldValue == s.heightAdopted) return PollResult::Unchanged;
  if (!AcceptHeight(s, fieldValue)) {
    s.heightField = s.heightAdopted;
    return PollResult::Refused;
  }
  s.height = s.heightAdopted = fieldValue;
  s.sizeChanged = 1;
  return PollResult::Adopted;
}

void AdoptPicNum(ComposerState& s, int sourceWidth, int sourceHeight) {
  if (!AcceptPicNum(s.picField)) return;
  s.sourceViewWidth = sourceWidth / s.picField;
  s.sourceHeight = sourceHeight;
  s.pic_num = s.picField;
  s.picAdopted = s.picField;
}
