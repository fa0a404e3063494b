// The composer's set-up: its parameters' defaults, its text window, button
// box and input box, run once when the program starts.
#include "composer/composer_state.h"
#include "composer/options.h"
#include "composer/program_win.h"
#include "qorlib.h"

namespace {

constexpr const char* ButtonLabels[16] = {
    "pitch-", "pitch+", "pitch-0.01", "pitch+0.01", "pitch-0.001", "pitch+0.001", "break", "cap",
    "pic-",   "pic+",   "view-",      "view+",      "AA",          "reverse",     "stable", "Beta",
};

constexpr const char* FieldLabels[5] = {"Width", "Height", "Pic_num", "View_num", "Pitch"};

}  // namespace

void SetUpComposer() {
  // The defaults are those of a fresh parameter record, unless the command
  // line changed them.
  const ComposerState& d = ComposerStart;
  ComposerState& s = Composer;
  s.pitch = s.pitchField = s.pitchAdopted = d.pitch;
  s.width = s.widthField = s.widthAdopted = d.width;
  s.height = s.heightField = s.heightAdopted = d.height;
  s.pic_num = s.picField = s.picAdopted = d.pic_num;
  s.view_num = s.viewField = s.viewAdopted = d.view_num;
  s.outputX = d.outputX;
  s.outputY = d.outputY;
  s.AA = d.AA;
  s.lenticularNormal = d.lenticularNormal;
  s.betaRenderer = d.betaRenderer;
  s.gap = d.gap;
  s.pos = d.pos;
  s.bgr = d.bgr;
  s.maxWidth = d.maxWidth;
  s.maxHeight = d.maxHeight;
  s.lockToScreen = d.lockToScreen;

  QOR_OpenTextWindow(0, 0, 0, 198, 198);

  QOR_OpenButtonBox(206, 0, 2, 8);
  // Labelling a box that did not open does nothing, so the labels need no
  // test of their own; the same holds for the input box's rows.
  for (int i = 0; i < 16; ++i) QOR_SetButtonBoxTitle(i, ButtonLabels[i]);

  QOR_OpenInputBox(422, 0, 5);
  const int values[4] = {s.widthField, s.heightField, s.picField, s.viewField};
  for (int row = 0; row < 4; ++row) {
    QOR_SetInputBoxTitle(row, FieldLabels[row]);
    QOR_SetInputBoxInt(row, values[row]);
  }
  QOR_SetInputBoxTitle(4, FieldLabels[4]);
  QOR_SetInputBoxReal(4, s.pitchField);

  QOR_Printf("hello,there!\n");
}
