// What a running pick listens to. The pickers (tools/picking_win.h) start
// and end a pick; the image window under them hands its clicks and moves in
// here; PickMode (core/runtime_state.h) tells every popup that one runs.
// Kept at the bottom so that each of them reads it without reaching up to
// the others. The worker thread's alone.
#pragma once

#include "core/runtime_state.h"

extern int PickTarget;  // the slot whose window the picker listens to; -1 when idle
extern int ClickPending, ClickX, ClickY;  // a left press on the target, image position
extern int MovePending, MoveX, MoveY;     // the latest move over it; kept between picks
extern int CancelPending;                 // a right or middle press on it
