// The zoom and client size an image window gets within given limits.
#pragma once

struct FitLimits {
  int minWidth, minHeight;  // least client size
  int maxWidth, maxHeight;  // greatest client size
};

struct FitResult {
  int zoom;  // percent, at least 1
  int clientWidth, clientHeight;
};

// Lowers the requested zoom until the client area fits the greatest size,
// then raises it when the area would be narrower or lower than the least.
// Returns 0 and fills `out`, or 2 when no zoom gives a client area within the
// limits (out is then untouched). Width and height are at least 1.
int FitZoom(int width, int height, int zoom, const FitLimits& limits, FitResult* out);
