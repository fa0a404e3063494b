// Windows snapping to each other and to the screen's edges while they move.
// Either thread: each rebuilds the list when one of its windows moves.
#pragma once

#include <windows.h>

// Fills the edge list from every open window of the framework.
void RebuildEdgeList();
// WM_MOVING: with Ctrl held, snaps `moving` to the edges.
void SnapMovingRect(RECT* moving, HWND window);
// The common sizing rule of windows that keep their size (WM_SIZING).
void KeepWindowSize(RECT* sizing, HWND window);
