// The image window's rules that need no window: zoom steps, mouse positions
// in image pixels, which popup a click opens, and which commands are tools.
#pragma once

// Keypad + / wheel towards the user, and keypad - / wheel away: the step
// before the fit computation, which may still move the result.
constexpr int ZoomInStep(int zoom) { return (10 * zoom + 4) / 9; }
constexpr int ZoomOutStep(int zoom) { return (9 * zoom + 5) / 10; }

// A mouse message's position half (its low or high 16 bits, unsigned) in
// image pixels at `zoom` percent.
constexpr int ClientToImage(unsigned positionHalf, int zoom) {
  return static_cast<int>((positionHalf & 0xFFFFu) * 100u / static_cast<unsigned>(zoom > 0 ? zoom : 1));
}

// What a right or middle button press on an image window does.
enum class PopupChoice { Nothing, CancelPick, WindowMenu, ToolsMenu };
// `picking`: a pick runs; `onTarget`: this window is the pick's; `lineInput`:
// a text window waits for a typed line; `control`: Ctrl is held; `middle`:
// the middle button, which acts as the right one with Ctrl held.
PopupChoice ChoosePopup(bool picking, bool onTarget, bool lineInput, bool control, bool middle);

// True for the commands of the tools menu (and Ctrl+R's Clipping), which go
// to the image tools.
bool IsImageToolCommand(int id);
// True for the tools that draw a figure at a pick: the lines, boxes and
// circles, and Paint.
bool IsPickedFigureCommand(int id);
