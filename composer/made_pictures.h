// Pictures the composer makes itself: the printed pitch test chart and the
// calibration source of numbered flat views.
#pragma once

#include <cstdint>
#include <string>

#include "composer/composer_state.h"
#include "composer/options.h"
#include "composer/slant_render.h"

// Draws text in the built-in font, each font pixel a square of `scale`,
// with its top-left corner at (x, y), clipped to the image.
void DrawLabel(const OutputRows& image, int x, int y, const std::string& text, int scale, uint32_t ink);

// The label of a pitch: "12.05".
std::string PitchLabel(double pitch);

// One band of rows per pitch of the test, top to bottom, each rendered with
// the grid of `s` at its pitch on views alternating white and black, and
// labelled with its pitch at its left on a white box. Through the sheet the
// band of the true pitch looks even.
void RenderPitchChart(const ComposerState& s, const PitchTest& test, const OutputRows& out);

// The rows [first, end) of band k of `bands` in `height` rows.
inline int BandStart(int k, int bands, int height) { return static_cast<int>(static_cast<long long>(k) * height / bands); }

// The colour of view v of a calibration source: distinct for every view.
uint32_t CalibrationColour(int view);

// `views` flat views side by side, each viewWidth x height, view v in its
// own colour with its number large in its middle.
void FillCalibrationSource(const OutputRows& image, int views);
