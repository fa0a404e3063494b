// The lenticular composer's user functions.
#include "qorlib.h"

void UserSetup() {}
void UserMain() {}
