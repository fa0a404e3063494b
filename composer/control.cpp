#include "composer/control.h"

#include <algorithm>
#include <climits>

namespace {

void StepPitch(ComposerState& s, double step) {
  s.pitch = s.pitch + step;
  // Only the direction pressed is limited: a typed pitch outside 1..50 moves
  // by the step without being pulled in by the opposite button.
  if (step < 0 && s.pitch < 1) s.pitch = 1;
  if (step > 0 && s.pitch > 50) s.pitch = 50;
  s.pitch.field = s.pitch.adopted = s.pitch;
}

// "pic-" and "view-" stop at 2; the increments have no limit but the int's.
int StepCount(int value, int step) {
  if (step < 0) return value - 1 < 2 ? 2 : value - 1;
  // Adding 1 to INT_MAX would be signed overflow, which is undefined.
  return value == INT_MAX ? value : value + 1;
}

// A count button: the value steps, and `adopted` keeps the old field value,
// so that this pass's poll of the field acts on the new count.
void StepCountButton(Tuned<int>& p, int step) {
  p = StepCount(p, step);
  p.adopted = p.field;
  p.field = p;
}

// The part every field poll shares: the field's value is remembered; one that
// holds the adopted value is Unchanged, one the parameter refuses is put back
// (Refused), any other is for the caller to adopt. A NaN never equals the
// adopted value.
template <typename T>
PollResult PollTuned(Tuned<T>& p, T fieldValue) {
  p.field = fieldValue;
  if (fieldValue == p.adopted) return PollResult::Unchanged;
  if (!p.FieldAccepts(fieldValue)) {
    p.field = p.adopted;
    return PollResult::Refused;
  }
  return PollResult::Adopted;
}

PollResult PollSize(ComposerState& s, Tuned<int>& size, int fieldValue) {
  const PollResult r = PollTuned(size, fieldValue);
  if (r == PollResult::Adopted) {
    size = size.adopted = fieldValue;
    s.sizeChanged = 1;
  }
  return r;
}

}  // namespace

void PlaceOnScreen(ComposerState& s, int clientX, int clientY, int screenLeft, int screenTop, int screenHeight) {
  s.screenX = static_cast<int>(static_cast<long long>(clientX) - screenLeft);
  s.screenY = static_cast<int>(static_cast<long long>(clientY) - screenTop);
  s.screenHeight = screenHeight;
}

long long LockedSlantColumn(const ComposerState& s) {
  // A pixel is three sub-pixel columns across; the grid slants one
  // sub-pixel to the right per row down.
  return 3LL * s.screenX + (static_cast<long long>(s.screenHeight) - 1 - s.screenY);
}

bool StepGridByKey(ComposerState& s, int key) {
  double slant = 0, phase = 0;
  switch (key) {
    case 'J': slant = -SlantFineStep; break;
    case 'K': slant = SlantFineStep; break;
    case 'U': slant = -SlantCoarseStep; break;
    case 'I': slant = SlantCoarseStep; break;
    case 'O': phase = -PhaseStep; break;
    case 'P': phase = PhaseStep; break;
    default: return false;
  }
  s.anySlant = 1;
  s.slant = std::clamp(s.slant + slant, -SlantLimit, SlantLimit);
  s.phase = std::clamp(s.phase + phase, -PhaseLimit, PhaseLimit);
  return true;
}

void TakeStartParameters(ComposerState& s, int width, int height, int picNum, int viewNum,
                         double pitch) {
  if (s.width.FieldAccepts(width)) s.width = width;
  if (s.height.FieldAccepts(height)) s.height = height;
  if (s.pic_num.FieldAccepts(picNum)) s.pic_num = picNum;
  if (s.view_num.FieldAccepts(viewNum)) s.view_num = viewNum;
  s.pitch = pitch;
}

ButtonAction PressButton(ComposerState& s, int index) {
  static constexpr double PitchSteps[6] = {-0.1, 0.1, -0.01, 0.01, -0.001, 0.001};
  switch (index) {
    case ButtonPitchDown: case ButtonPitchUp: case ButtonPitchDown001: case ButtonPitchUp001:
    case ButtonPitchDown0001: case ButtonPitchUp0001:
      StepPitch(s, PitchSteps[index - ButtonPitchDown]);
      return ButtonAction::PitchUpdate;
    case ButtonBreak:
      return ButtonAction::Break;
    case ButtonCapture:
      return ButtonAction::Capture;
    case ButtonPicDown: case ButtonPicUp:
      StepCountButton(s.pic_num, index == ButtonPicDown ? -1 : 1);
      return ButtonAction::PicUpdate;
    case ButtonViewDown: case ButtonViewUp:
      StepCountButton(s.view_num, index == ButtonViewDown ? -1 : 1);
      return ButtonAction::ViewUpdate;
    case ButtonAA:
      s.AA = s.AA == 0 ? 1 : 0;
      return ButtonAction::Render;
    case ButtonReverse:
      s.lenticularNormal = s.lenticularNormal == 0 ? 1 : 0;
      return ButtonAction::Render;
    case ButtonStable:
      s.betaRenderer = 0;
      s.anySlant = 0;
      return ButtonAction::Render;
    case ButtonBeta:
      s.betaRenderer = 1;
      s.anySlant = 0;
      return ButtonAction::Render;
    default:
      return ButtonAction::None;
  }
}

PollResult PollViewNum(ComposerState& s, int fieldValue) {
  const PollResult r = PollTuned(s.view_num, fieldValue);
  if (r == PollResult::Adopted) s.view_num = s.view_num.adopted = fieldValue;
  return r;
}

// The new count is adopted by AdoptPicNum, once the source is re-split.
PollResult PollPicNum(ComposerState& s, int fieldValue) { return PollTuned(s.pic_num, fieldValue); }

PollResult PollPitch(ComposerState& s, double fieldValue) {
  const PollResult r = PollTuned(s.pitch, fieldValue);
  if (r == PollResult::Adopted) s.pitch = s.pitch.adopted = fieldValue;
  return r;
}

PollResult PollWidth(ComposerState& s, int fieldValue) { return PollSize(s, s.width, fieldValue); }
PollResult PollHeight(ComposerState& s, int fieldValue) { return PollSize(s, s.height, fieldValue); }

void AdoptPicNum(ComposerState& s, int sourceWidth, int sourceHeight) {
  Tuned<int>& p = s.pic_num;
  if (!p.FieldAccepts(p.field)) return;
  s.sourceViewWidth = sourceWidth / p.field;
  s.sourceHeight = sourceHeight;
  p = p.adopted = p.field;
}
