#include "tools/pixels.h"

long PenX = 0, PenY = 0;

int DrawColour = 0x00FFFFFF;
int qor_tc = 0;
int qor_tttc = 0x00FFFFFF;

void ResetDrawingState() {
  PenX = PenY = 0;
  DrawColour = 0x00FFFFFF;
  qor_tc = 0;
  qor_tttc = 0x00FFFFFF;
}
