// The two stages that every render of the composer goes through, in the
// panel's sub-pixel order. A panel whose sub-pixels run blue-green-red is
// served by interlacing as for red-green-blue on the views with red and blue
// exchanged, and exchanging them back in the output: each physical sub-pixel
// then shows its own view's channel.
#pragma once

#include "composer/composer_state.h"

// Fills the working image (slot 1) from the source (slot 0).
void ResampleForPanel(const ComposerState& s);
// Renders the output image (slot 2) with the renderer chosen, and leaves it
// as the current image when it is in use.
void RenderForPanel(const ComposerState& s);

// Exchanges red and blue in the first `rows` rows of a 32-bit image; other
// images are left alone.
void SwapRedBlue(int slot, int rows);
