#include "core/pick_input.h"

std::atomic<int> PickMode{0};
int PickTarget = -1;
int ClickPending, ClickX, ClickY;
int MovePending, MoveX, MoveY;
int CancelPending;
