// A seam of the frame threads, opened for the tests that hold a frame in
// flight. The program itself never sets it.
#pragma once

// Called by each of the pool's own threads (never the sharing thread) as it
// begins a part, while set; null to clear.
void SetFramePartHook(void (*hook)());
