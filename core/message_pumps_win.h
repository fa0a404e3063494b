// The two message pumps. Either thread: each handles what is queued for the
// calling thread, and neither swallows the quit message that ends the main
// loop.
#pragma once

// Dispatches everything queued.
void PumpMessages();
// First offers each message to the input box and the button box (Tab, Enter
// and the keyboard interface of their controls).
void PumpDialogMessages();
// Worker: pumps dialog messages for up to ms milliseconds: 0 when the time
// has passed, 1 once Stop is requested, 2 once `until` (when given) returns
// true.
int PumpWhileWaiting(int ms, bool (*until)());
