// The lenticular composer's user main function.
#include "qorlib.h"

void UserMain() {}
