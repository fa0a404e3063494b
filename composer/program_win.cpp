// The lenticular composer's user main function: the start of a run, the
// re-splitting procedures and the control loop.
#include <climits>
#include <string>

#include "composer/composer_state.h"
#include "composer/control.h"
#include "composer/panel_order.h"
#include "composer/render.h"
#include "qorlib.h"

namespace {

// Held in UTF-16 so that it reads the same under every system code page.
constexpr wchar_t DragRequest[] = L"ステレオペア画像をドラッグして下さい";

// The working image's width for n views; 0 when it cannot be represented
// (such an image could never be made, so no creation or resize is tried).
int WorkWidth(int views, int width) {
  const long long w = 3LL * views * width;
  return w > INT_MAX || w < INT_MIN ? 0 : static_cast<int>(w);
}

void Render() {
  ComposerState& s = Composer;
  RenderForPanel(s);
  if (s.betaRenderer == 1) {
    if (QOR_ImageInUse(OutputSlot)) QOR_UpdateImage(OutputSlot);
    return;
  }
  QOR_UpdateImage(static_cast<int>(CurrentImage));
  QOR_ClearTextWindow();
  for (const std::string& line : StableStatusLines(s)) QOR_Printf("%s", line.c_str());
}

void ResizeWorkImage() {
  const int w = WorkWidth(Composer.pic_num, Composer.width);
  if (w != 0) QOR_ResizeImage(WorkSlot, w, Composer.height);
}

void ApplyPicNum() {
  AdoptPicNum(Composer, QOR_GetImageWidth(SourceSlot), QOR_GetImageHeight(SourceSlot));
  ResizeWorkImage();
  ResampleForPanel(Composer);
  QOR_UpdateImage(static_cast<int>(CurrentImage));
  Render();
}

void ApplySize() {
  ResizeWorkImage();
  ResampleForPanel(Composer);
  QOR_ResizeImage(OutputSlot, Composer.width, Composer.height);
  Render();
  Composer.sizeChanged = 0;
}

void EndRun() {
  if (QOR_ImageInUse(OutputSlot)) QOR_GetImageWindowPos(OutputSlot, &Composer.outputX, &Composer.outputY);
  for (int slot : {SourceSlot, WorkSlot, OutputSlot})
    if (QOR_ImageInUse(slot)) QOR_DestroyImage(slot);
}

// Acts on a press of button i; false when the run ends.
bool Press(int i) {
  ComposerState& s = Composer;
  switch (PressButton(s, i)) {
    case ButtonAction::None:
      return true;
    case ButtonAction::PitchUpdate:
      QOR_SetInputBoxReal(4, s.pitch);
      break;
    case ButtonAction::PicUpdate:
      QOR_SetInputBoxInt(2, s.pic_num);
      break;
    case ButtonAction::ViewUpdate:
      QOR_SetInputBoxInt(3, s.view_num);
      break;
    case ButtonAction::Render:
      break;
    case ButtonAction::Capture:
      QOR_SaveImage(3, "lenti_test.png", QOR_GetImageWidth(OutputSlot), QOR_GetImageHeight(OutputSlot));
      break;
    case ButtonAction::Break:
      EndRun();
      return false;
  }
  Render();
  return true;
}

void PollFields() {
  ComposerState& s = Composer;
  switch (PollViewNum(s, QOR_GetInputBoxInt(3))) {
    case PollResult::Adopted: Render(); break;
    case PollResult::Refused: QOR_SetInputBoxInt(3, s.viewAdopted); break;
    case PollResult::Unchanged: break;
  }
  switch (PollPicNum(s, QOR_GetInputBoxInt(2))) {
    case PollResult::Adopted: ApplyPicNum(); break;
    case PollResult::Refused: QOR_SetInputBoxInt(2, s.picAdopted); break;
    case PollResult::Unchanged: break;
  }
  if (PollPitch(s, QOR_GetInputBoxReal(4)) == PollResult::Adopted) Render();
  if (PollWidth(s, QOR_GetInputBoxInt(0)) == PollResult::Refused) QOR_SetInputBoxInt(0, s.widthAdopted);
  if (PollHeight(s, QOR_GetInputBoxInt(1)) == PollResult::Refused) QOR_SetInputBoxInt(1, s.heightAdopted);
  if (s.sizeChanged == 1) ApplySize();
}

}  // namespace

void UserMain() {
  ComposerState& s = Composer;
  TakeStartParameters(s, QOR_GetInputBoxInt(0), QOR_GetInputBoxInt(1), QOR_GetInputBoxInt(2),
                      QOR_GetInputBoxInt(3), QOR_GetInputBoxReal(4));
  if (GetImageStretchMode(SourceSlot) == 0) {
    QOR_PauseW(DragRequest);
    return;
  }
  QOR_MoveImageWindow(SourceSlot, 0, 232);
  s.sourceViewWidth = QOR_GetImageWidth(SourceSlot) / s.pic_num;
  s.sourceHeight = QOR_GetImageHeight(SourceSlot);
  if (const int w = WorkWidth(s.pic_num, s.width); w != 0) QOR_CreateImage(WorkSlot, "work", 0, 300, w, s.height, 10);
  ResampleForPanel(s);
  QOR_UpdateImage(static_cast<int>(CurrentImage));
  QOR_CreateImage(OutputSlot, "Hello,there!", s.outputX, s.outputY, s.width, s.height, 100);
  Render();

  for (;;) {
    for (int i = 0; i < ButtonCount; ++i) {
      QOR_Printf("%s", "");  // an empty print lets the windows take their messages
      if (QOR_GetButton(i) == 0) continue;
      if (!Press(i)) return;
    }
    PollFields();
    QOR_Wait();
  }
}
