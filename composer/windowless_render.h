// A run of the composer from Start to its first render, on working and
// output images without windows: what "cap" saves right after Start.
#pragma once

#include "composer/composer_state.h"

enum WindowlessResult : int {
  WindowlessDone = 0,
  WindowlessNoSource = 1,  // slot 0 holds no picture
  WindowlessTooSmall = 2,  // the source is narrower than pic_num columns
  WindowlessNoMemory = 3,  // the working or output image could not be made
  WindowlessNoOutputMemory = 4,  // the any-slant renderer's output could not be made
};

// Renders the source in slot 0 with the starting values `start` (as the
// command line gives them) into slot 2, which is then the current image.
// Slots 1 and 2 must be free; they stay in use until ReleaseWindowlessRender.
int RenderWithoutWindows(const ComposerState& start);
void ReleaseWindowlessRender();
