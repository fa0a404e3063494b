// Splits the source image (slot 0) into its views and stretches each to one
// working column per output sub-pixel in the working image (slot 1).
#pragma once

#include "composer/composer_state.h"

void ResampleViews(const ComposerState& s);
