// The composer's set-up: its parameters' defaults, its text window, button
// box and input box, run once when the program starts.
#include "qorlib.h"

namespace {

// The parameters' start values (until they move into the composer's state).
constexpr double DefaultPitch = 17.33;
constexpr int DefaultWidth = 800;
constexpr int DefaultHeight = 480;
constexpr int DefaultPicNum = 2;
constexpr int DefaultViewNum = 2;
constexpr int DefaultOutputX = 0;
constexpr int DefaultOutputY = 232;

double pitch, pitchField, pitchAdopted;
int width, widthField, widthAdopted;
int height, heightField, heightAdopted;
int pic_num, picField, picAdopted;
int view_num, viewField, viewAdopted;
int outputX, outputY;

constexpr const char* ButtonLabels[16] = {
    "pitch-", "pitch+", "pitch-0.01", "pitch+0.01", "pitch-0.001", "pitch+0.001", "break", "cap",
    "pic-",   "pic+",   "view-",      "view+",      "AA",          "reverse",     "stable", "Beta",
};

constexpr const char* FieldLabels[5] = {"Width", "Height", "Pic_num", "View_num", "Pitch"};

}  // namespace

void UserSetup() {
  pitch = pitchField = pitchAdopted = DefaultPitch;
  width = widthField = widthAdopted = DefaultWidth;
  height = heightField = heightAdopted = DefaultHeight;
  pic_num = picField = picAdopted = DefaultPicNum;
  view_num = viewField = viewAdopted = DefaultViewNum;
  outputX = DefaultOutputX;
  outputY = DefaultOutputY;

  QOR_OpenTextWindow(0, 0, 0, 198, 198);

  QOR_OpenButtonBox(206, 0, 2, 8);
  // Labelling a box that did not open does nothing, so the labels need no
  // test of their own; the same holds for the input box's rows.
  for (int i = 0; i < 16; ++i) QOR_SetButtonBoxTitle(i, ButtonLabels[i]);

  QOR_OpenInputBox(422, 0, 5);
  const int values[4] = {widthField, heightField, picField, viewField};
  for (int row = 0; row < 4; ++row) {
    QOR_SetInputBoxTitle(row, FieldLabels[row]);
    QOR_SetInputBoxInt(row, values[row]);
  }
  QOR_SetInputBoxTitle(4, FieldLabels[4]);
  QOR_SetInputBoxReal(4, pitchField);

  QOR_Printf("hello,there!\n");
}
