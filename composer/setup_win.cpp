// The composer's set-up: its parameters' defaults, its text window, button
// box and input box, run once when the program starts.
#include "composer/composer_state.h"
#include "composer/control.h"
#include "composer/depth_window_win.h"
#include "composer/options.h"
#include "composer/program_win.h"
#include "qorlib.h"

namespace {

constexpr const char* ButtonLabels[LabelledButtonCount] = {
    "pitch-", "pitch+", "pitch-0.01", "pitch+0.01", "pitch-0.001", "pitch+0.001", "break", "cap",
    "pic-",   "pic+",   "view-",      "view+",      "AA",          "reverse",     "stable", "Beta",
};

constexpr const char* FieldLabels[FieldCount] = {"Width", "Height", "Pic_num", "View_num", "Pitch"};

}  // namespace

void SetUpComposer() {
  // The defaults are those of a fresh parameter record, unless the command
  // line changed them, the fields' limits (from the screen's size) included:
  // the whole record, so that no option is left behind.
  Composer = ComposerStart;
  const ComposerState& s = Composer;

  QOR_OpenTextWindow(0, 0, 0, 198, 198);

  QOR_OpenButtonBox(206, 0, 2, 8);
  // Labelling a box that did not open does nothing, so the labels need no
  // test of their own; the same holds for the input box's rows.
  for (int i = 0; i < LabelledButtonCount; ++i) QOR_SetButtonBoxTitle(i, ButtonLabels[i]);

  QOR_OpenInputBox(422, 0, FieldCount);
  for (int row = 0; row < FieldCount; ++row) QOR_SetInputBoxTitle(row, FieldLabels[row]);
  QOR_SetInputBoxInt(FieldWidth, s.width.field);
  QOR_SetInputBoxInt(FieldHeight, s.height.field);
  QOR_SetInputBoxInt(FieldPicNum, s.pic_num.field);
  QOR_SetInputBoxInt(FieldViewNum, s.view_num.field);
  QOR_SetInputBoxReal(FieldPitch, s.pitch.field);

  QOR_Printf("hello,there!\n");
  // A picture with depth given on the command line opens as its views.
  OpenDepthViews();
}
