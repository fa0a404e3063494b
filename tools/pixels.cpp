#include "tools/pixels.h"

#include <cstring>

#include "image/slot_table.h"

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

void ClearImagePixels(int slot) {
  if (!IsImage(slot) || !ImageBits8[slot]) return;
  const ImageSlot& s = ImageSlots[slot];
  std::memset(ImageBits8[slot], 0, static_cast<size_t>(QOR_ImageBufferBytes(s.bits, s.width, s.height)));
}
