// The lenticular composer's run: its start, the re-splitting procedures and
// the control loop.
#include <windows.h>

#include <climits>
#include <optional>
#include <string>

#include "composer/composer_state.h"
#include "composer/program_win.h"
#include "composer/control.h"
#include "composer/depth_scene.h"
#include "composer/frame_threads.h"
#include "composer/depth_window_win.h"
#include "composer/panel_order.h"
#include "composer/render.h"
#include "composer/made_pictures.h"
#include "composer/slant_render.h"
#include "qorlib.h"

namespace {

// Held in UTF-16 so that it reads the same under every system code page.
constexpr wchar_t DragRequest[] = L"ステレオペア画像をドラッグして下さい";

// The working image's width for n views; none when it cannot be represented
// (such an image could never be made, so no creation or resize is tried).
// A width of 0 or less is passed on: the image is then made 1 pixel wide.
std::optional<int> WorkWidth(int views, int width) {
  const long long w = 3LL * views * width;
  if (w > INT_MAX || w < INT_MIN) return std::nullopt;
  return static_cast<int>(w);
}

// Where the output window's client area is on the virtual screen now, as
// the lock anchors the grid: a state with only that place filled in.
ComposerState CurrentScreenPlace() {
  ComposerState place = Composer;
  int x = 0, y = 0;
  if (QOR_GetImageClientPos(OutputSlot, &x, &y) == 0)
    PlaceOnScreen(place, x, y, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                  GetSystemMetrics(SM_CYVIRTUALSCREEN));
  return place;
}

bool SamePlace(const ComposerState& a, const ComposerState& b) {
  return a.screenX == b.screenX && a.screenY == b.screenY && a.screenHeight == b.screenHeight;
}

// With --calibrate and no picture: a source of one numbered flat view per
// view under a lens, which then are the source's views.
void MakeCalibrationSource() {
  ComposerState& s = Composer;
  constexpr int ViewWidth = 160, ViewHeight = 120;
  const long long width = static_cast<long long>(s.view_num) * ViewWidth;
  if (width > MaxWidth || QOR_CreateImage(SourceSlot, "calibration", 0, 232, static_cast<int>(width), ViewHeight, 100) != 0)
    return;
  const QOR_Row32 first = QOR_GetImageRow32(SourceSlot, 0);
  if (!first.pixels) return;
  FillCalibrationSource(OutputRows{first.pixels, first.width, first.width, ViewHeight}, s.view_num);
  QOR_UpdateImage(SourceSlot);
  s.pic_num.Start(s.view_num);
  QOR_SetInputBoxInt(FieldPicNum, s.pic_num);
}

unsigned Renders = 0;  // worker thread only

void Render() {
  ComposerState& s = Composer;
  ++Renders;
  if (s.lockToScreen == 1) {
    const ComposerState place = CurrentScreenPlace();
    s.screenX = place.screenX;
    s.screenY = place.screenY;
    s.screenHeight = place.screenHeight;
  }
  RenderForPanel(s);
  if (s.betaRenderer == 1 && s.anySlant != 1) {
    if (QOR_ImageInUse(OutputSlot)) QOR_UpdateImage(OutputSlot);
    return;
  }
  QOR_UpdateImage(OutputSlot);
  QOR_ClearTextWindow();
  if (s.anySlant == 1)
    for (const std::string& line : SlantStatusLines(s)) QOR_Printf("%s", line.c_str());
  else
    for (const std::string& line : StableStatusLines(s)) QOR_Printf("%s", line.c_str());
  if (s.lockToScreen == 1) QOR_Printf("lock: screen\n");
  if (ShowsDepthViews()) QOR_Printf("%s", DepthStatusLines(StartDepth.settings).c_str());
}

// Keys in the output window: L turns the lock on and off; on a depth source
// the depth keys remake the views and render them; the others step the
// any-slant renderer's grid (and choose it). While the lock is on, a move of
// the output window renders the grid at its new place.
void TakeOutputKeys() {
  ComposerState& s = Composer;
  const int key = QOR_TakeImageKey(OutputSlot);
  if (key == 'L') {
    s.lockToScreen = s.lockToScreen == 1 ? 0 : 1;
    Render();
  } else if (ShowsDepthViews() && StepDepth(StartDepth.settings, key)) {
    RemakeDepthViews();
    ResampleForPanel(s);
    Render();
    // The output first: the views and the working image are repainted after it.
    QOR_UpdateImage(SourceSlot);
    QOR_UpdateImage(WorkSlot);
  } else if (StepGridByKey(s, key)) {
    Render();
  } else if (s.lockToScreen == 1 && QOR_ImageInUse(OutputSlot) && !SamePlace(CurrentScreenPlace(), s)) {
    Render();
  }
}

// The working and output images as a run opens them.
void OpenWorkImage(int width) { QOR_CreateImage(WorkSlot, "work", 0, 300, width, Composer.height, 10); }
void OpenOutputImage() {
  const ComposerState& s = Composer;
  QOR_CreateImage(OutputSlot, "Hello,there!", s.outputX, s.outputY, s.width, s.height, 100);
}

// Gives the working image the size of the current views and width: a resize,
// or, when the image is missing and `orMake`, a new one.
void SizeWorkImage(bool orMake) {
  const std::optional<int> w = WorkWidth(Composer.pic_num, Composer.width);
  if (!w) return;
  if (QOR_ImageInUse(WorkSlot)) QOR_ResizeImage(WorkSlot, *w, Composer.height);
  else if (orMake) OpenWorkImage(*w);
}

void ApplyPicNum() {
  AdoptPicNum(Composer, QOR_GetImageWidth(SourceSlot), QOR_GetImageHeight(SourceSlot));
  SizeWorkImage(false);
  ResampleForPanel(Composer);
  QOR_UpdateImage(static_cast<int>(CurrentImage));
  Render();
}

// A missing image is made anew: an image 1 pixel wide and as tall as the
// output does not fit on the screen, so a Width of 0 at Start leaves the run
// without both images until a usable width arrives here.
void ApplySize() {
  SizeWorkImage(true);
  ResampleForPanel(Composer);
  if (QOR_ImageInUse(OutputSlot)) QOR_ResizeImage(OutputSlot, Composer.width, Composer.height);
  else OpenOutputImage();
  Render();
  Composer.sizeChanged = 0;
}

// Keeps where the output window stood for the next run, then closes the run's images.
void CloseRunImages() {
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
      QOR_SetInputBoxReal(FieldPitch, s.pitch);
      break;
    case ButtonAction::PicUpdate:
      QOR_SetInputBoxInt(FieldPicNum, s.pic_num);
      break;
    case ButtonAction::ViewUpdate:
      QOR_SetInputBoxInt(FieldViewNum, s.view_num);
      break;
    case ButtonAction::Render:
      break;
    case ButtonAction::Capture:
      // Image window commands (Load, Save as) run inside the loop's pumps
      // and may have made another image current since the last render.
      if (QOR_ImageInUse(OutputSlot)) QOR_SelectImage(OutputSlot);
      QOR_SaveImageAtW(QOR_FormatPng, L"lenti_test.png", QOR_GetImageWidth(OutputSlot), QOR_GetImageHeight(OutputSlot),
                       s.dpi);
      break;
    case ButtonAction::Break:
      CloseRunImages();
      return false;
  }
  Render();
  return true;
}

void PollFields() {
  ComposerState& s = Composer;
  switch (PollViewNum(s, QOR_GetInputBoxInt(FieldViewNum))) {
    case PollResult::Adopted: Render(); break;
    case PollResult::Refused: QOR_SetInputBoxInt(FieldViewNum, s.view_num.adopted); break;
    case PollResult::Unchanged: break;
  }
  switch (PollPicNum(s, QOR_GetInputBoxInt(FieldPicNum))) {
    case PollResult::Adopted: ApplyPicNum(); break;
    case PollResult::Refused: QOR_SetInputBoxInt(FieldPicNum, s.pic_num.adopted); break;
    case PollResult::Unchanged: break;
  }
  if (PollPitch(s, QOR_GetInputBoxReal(FieldPitch)) == PollResult::Adopted) Render();
  if (PollWidth(s, QOR_GetInputBoxInt(FieldWidth)) == PollResult::Refused)
    QOR_SetInputBoxInt(FieldWidth, s.width.adopted);
  if (PollHeight(s, QOR_GetInputBoxInt(FieldHeight)) == PollResult::Refused)
    QOR_SetInputBoxInt(FieldHeight, s.height.adopted);
  if (s.sizeChanged == 1) ApplySize();
}

}  // namespace

unsigned ComposerRenderCount() { return Renders; }

void RunComposer() {
  ComposerState& s = Composer;
  // The frame's threads live as long as the run: "break" (or a run that
  // cannot begin) ends them before the worker goes back to idle.
  const FrameThreadsScope threads(s.threads);
  TakeStartParameters(s, QOR_GetInputBoxInt(FieldWidth), QOR_GetInputBoxInt(FieldHeight),
                      QOR_GetInputBoxInt(FieldPicNum), QOR_GetInputBoxInt(FieldViewNum),
                      QOR_GetInputBoxReal(FieldPitch));
  OpenDepthViews();  // again after a "break" closed them
  if (!QOR_ImageInUse(SourceSlot) && s.calibrate == 1) MakeCalibrationSource();
  if (!QOR_ImageInUse(SourceSlot)) {
    QOR_PauseW(DragRequest);
    return;
  }
  QOR_MoveImageWindow(SourceSlot, 0, 232);
  s.sourceViewWidth = QOR_GetImageWidth(SourceSlot) / s.pic_num;
  s.sourceHeight = QOR_GetImageHeight(SourceSlot);
  if (const std::optional<int> w = WorkWidth(s.pic_num, s.width)) OpenWorkImage(*w);
  ResampleForPanel(s);
  QOR_UpdateImage(static_cast<int>(CurrentImage));
  OpenOutputImage();
  Render();

  for (;;) {
    for (int i = 0; i < ButtonCount; ++i) {
      QOR_TakeMessages();  // Stop alone does not end the composer: "break" and Exit do
      // Exit ends the run at once (a save in progress has finished, as it
      // runs here): the worker then leaves by itself, within Exit's wait.
      if (QOR_ExitRequested()) return;
      if (QOR_GetButton(i) == 0) continue;
      if (!Press(i)) return;
    }
    PollFields();
    TakeOutputKeys();
    // The next pass comes at once when the user presses a button, edits a
    // field, or moves or types into an image window, and after a second of
    // nothing otherwise.
    QOR_WaitForInput(1000);
  }
}
