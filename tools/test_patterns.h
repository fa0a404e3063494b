// The six test patterns of the image window's "Test Pattern..." menu, drawn
// over the whole current image. On an 8-bit image each colour's low byte
// (its blue) is stored; the grey ramps want the grey colour table, which the
// caller sets. Nothing is drawn when the current slot holds no image.
#pragma once

enum class TestPattern { Rgb, Hsv, YCrCb, Yuv, Yiq, Grey };

void DrawTestPattern(TestPattern pattern);
