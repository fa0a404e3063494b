/*
 * Holds the pick's state, which starts idle with nothing pending.
 */
#include "core/pick_input.h"

int PickTarget = -1;
int ClickPending, ClickX, ClickY;
int MovePending, MoveX, MoveY;
int CancelPending;
