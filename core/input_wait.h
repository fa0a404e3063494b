// The serial that QOR_WaitForInput watches. It lives with the waits because
// windows of several kinds move it on: a press the button box counts, a
// commit that changes an input-box field, and a move of an image window or a
// letter key for the program in one. Worker thread only.
#pragma once

extern unsigned InputSerial;
void ResetInputSerial();  // the serial and what the last wait saw
