// A seam of the frame threads, opened for the tests that hold a frame in
// flight. The program itself never sets it.
#pragma once

// Called by every thread as it begins a part, while set, with its lane (0 for
// the sharing thread, which may take every part of a frame when the machine
// holds the pool's threads up); null to clear.
void SetFramePartHook(void (*hook)(int lane));
