// Stand-in until the text windows provide it.
#include "boxes/boxes_win.h"

void EnsureTextWindow() {}
