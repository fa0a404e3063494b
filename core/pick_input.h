// What a running pick listens to. The pickers (tools/picking_win.h) start
// and end a pick; the image window under them hands its clicks and moves in
// here; every popup menu stays shut while one runs. Kept at the bottom so
// that each of them reads it without reaching up to the others.
#pragma once

#include <atomic>

// 1 while a picker runs. Written by the worker; the main window's popup reads it.
extern std::atomic<int> PickMode;

// The rest of the picking state is the worker thread's alone.
extern int PickTarget;  // the slot whose window the picker listens to; -1 when idle
extern int ClickPending, ClickX, ClickY;  // a left press on the target, image position
extern int MovePending, MoveX, MoveY;     // the latest move over it; kept between picks
extern int CancelPending;                 // a right or middle press on it
