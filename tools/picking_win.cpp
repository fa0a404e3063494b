// The pickers: each runs its own message loop on the worker thread until the
// user has clicked, cancelled, stopped, or closed the target window.
#include "tools/picking_win.h"

#include <cmath>
#include <cstdint>

#include "core/message_pumps_win.h"
#include "core/process_records_win.h"
#include "core/runtime_state.h"
#include "core/status_label_win.h"
#include "core/message_wait_win.h"
#include "image/slot_table.h"
#include "image/window_rules.h"
#include "qorlib.h"
#include "tools/primitives.h"

namespace {

constexpr const char* FirstPrompt = "Click the first point";
constexpr const char* SecondPrompt = "Click the second point";
constexpr const char* PointPrompt = "Click a point";

// Once Exit is asked the main window goes away as soon as the worker has
// left: the label is left as it is.
void ShowStatus(const char* text) {
  if (ExitRequested()) return;
  if (text) SetStatusText(text);
  else RestoreStatusText();
}

enum class Figure { Box, Line, Circle, Row, Column, Placement };

// One XOR figure as it was drawn: erasing draws exactly this again, wherever
// the mouse has gone meanwhile. Placement: (a, b) top-left, c x d the size.
struct Guide {
  Figure figure;
  int a = 0, b = 0, c = 0, d = 0;
  bool shown = false;
};

struct Session {
  int slot = -1;
  HWND window = nullptr;
  uint32_t stops = 0;  // StopCount when the pick began
};

// Keeps huge placement sizes from overflowing; such edges lie far outside
// any image anyway.
int Clamped(int64_t v) {
  constexpr int64_t limit = int64_t{1} << 24;
  return static_cast<int>(v < -limit ? -limit : v > limit ? limit : v);
}

// Draws the figure into the target image whatever image is current, leaving
// the selection and the pen as they were, and repaints the window.
void XorFigure(const Session& s, const Guide& g) {
  const long keptImage = CurrentImage, keptX = PenX, keptY = PenY;
  CurrentImage = s.slot;
  const ImageSlot& image = ImageSlots[s.slot];
  switch (g.figure) {
    case Figure::Box: XorBox(g.a, g.b, g.c, g.d); break;
    case Figure::Line: XorLine(g.a, g.b, g.c, g.d); break;
    case Figure::Circle: XorCircle(g.a, g.b, g.c); break;
    case Figure::Row: XorLine(0, g.b, image.width - 1, g.b); break;
    case Figure::Column: XorLine(g.a, 0, g.a, image.height - 1); break;
    case Figure::Placement: {
      const int right = Clamped(int64_t{g.a} + g.c - 1), bottom = Clamped(int64_t{g.b} + g.d - 1);
      XorBox(g.a, g.b, right, bottom);
      if (g.c >= 9 && g.d >= 9) {
        XorLine(g.a, g.b, right, bottom);
        XorLine(right, g.b, g.a, bottom);
      }
      break;
    }
  }
  CurrentImage = keptImage;
  PenX = keptX;
  PenY = keptY;
  InvalidateRect(s.window, nullptr, FALSE);
}

void Show(const Session& s, Guide& g, int a, int b, int c, int d) {
  g.a = a;
  g.b = b;
  g.c = c;
  g.d = d;
  XorFigure(s, g);
  g.shown = true;
}

void Hide(const Session& s, Guide& g) {
  if (!g.shown) return;
  XorFigure(s, g);
  g.shown = false;
}

// Shows a one-point guide at an image position (the placement box centred on it).
void ShowAt(const Session& s, Guide& g, int x, int y) {
  if (g.figure == Figure::Placement) Show(s, g, Clamped(int64_t{x} - g.c / 2), Clamped(int64_t{y} - g.d / 2), g.c, g.d);
  else Show(s, g, x, y, 0, 0);
}

// The start every picker shares; false (status 2) when the pick cannot run.
bool BeginPick(int slot, const char* prompt, Session& s) {
  if (PickMode.load() != 0 || !IsImage(slot) || !ImageSlots[slot].window) return false;
  s.slot = slot;
  s.window = static_cast<HWND>(ImageSlots[slot].window);
  ShowStatus(prompt);
  DragAcceptFiles(MainWindow, FALSE);
  QOR_SelectImage(slot);
  // Presses left over from an earlier pick's last pass belong to nobody.
  ClickPending = MovePending = CancelPending = 0;
  // Only a Stop that comes while this pick waits ends it: one from before
  // (idle, or earlier in this run) belongs to someone else.
  s.stops = StopCount();
  PickTarget = slot;
  PickMode = 1;
  return true;
}

// The target's window closed or was replaced (a resize): its pixels are gone
// or new, so there is nothing to erase.
bool TargetGone(const Session& s) { return !IsImage(s.slot) || ImageSlots[s.slot].window != s.window; }

bool StopAsked(const Session& s) { return StopCount() != s.stops || ExitRequested(); }

int Radius(int cx, int cy, int x, int y) {
  const double dx = static_cast<double>(x) - cx, dy = static_cast<double>(y) - cy;
  return static_cast<int>(std::floor(std::sqrt(dx * dx + dy * dy) + 0.5));
}

// Rectangle, line and circle: p = x0, y0, x1, y1 (the circle's second point
// gives its radius).
int RunTwoPointPick(const Session& s, Figure figure, int (&p)[4], int& radius) {
  Guide g{figure};
  auto show = [&] {
    if (figure == Figure::Circle) Show(s, g, p[0], p[1], radius, 0);
    else Show(s, g, p[0], p[1], p[2], p[3]);
  };
  int state = 0;
  for (;;) {
    PumpDialogMessages();
    if (TargetGone(s)) return 1;
    if (StopAsked(s)) {
      Hide(s, g);
      return 1;
    }
    if (state == 2) return 0;
    if (ClickPending && state == 0) {
      ClickPending = 0;
      p[0] = p[2] = ClickX;
      p[1] = p[3] = ClickY;
      radius = 0;
      show();
      ShowStatus(SecondPrompt);
      state = 1;
    } else if (ClickPending && state == 1) {
      ClickPending = 0;
      Hide(s, g);
      p[2] = ClickX;
      p[3] = ClickY;
      radius = Radius(p[0], p[1], p[2], p[3]);
      state = 2;
    }
    if (CancelPending && state != 2) {
      CancelPending = 0;
      if (state == 0) return 1;
      Hide(s, g);
      ShowStatus(FirstPrompt);
      state = 0;
    }
    if (MovePending && state == 1) {
      MovePending = 0;
      Hide(s, g);
      p[2] = MoveX;
      p[3] = MoveY;
      radius = Radius(p[0], p[1], p[2], p[3]);
      show();
    }
    if (state != 2) SleepUntilWoken(INFINITE);  // a click, a move, a close, a Stop or an Exit
  }
}

int PickTwoPoints(int slot, Figure figure, int (&p)[4], int& radius) {
  Session s;
  if (!BeginPick(slot, FirstPrompt, s)) return 2;
  p[0] = p[1] = p[2] = p[3] = radius = 0;
  const int status = RunTwoPointPick(s, figure, p, radius);
  EndPicking();
  return status;
}

// Point, row, column and placement; `guide` is null for the plain point.
int RunOnePointPick(const Session& s, Guide* guide, int& x, int& y) {
  if (guide) ShowAt(s, *guide, MoveX, MoveY);
  bool picked = false;
  for (;;) {
    PumpDialogMessages();
    if (TargetGone(s)) return 1;
    if (StopAsked(s)) {
      if (guide) Hide(s, *guide);
      return 1;
    }
    if (picked) return 0;
    if (MovePending && guide) {
      MovePending = 0;
      Hide(s, *guide);
      ShowAt(s, *guide, MoveX, MoveY);
    }
    if (ClickPending) {
      ClickPending = 0;
      if (guide) Hide(s, *guide);
      x = ClickX;
      y = ClickY;
      picked = true;
    }
    if (CancelPending && !picked) {
      CancelPending = 0;
      if (guide) Hide(s, *guide);
      return 1;
    }
    if (!picked) SleepUntilWoken(INFINITE);
  }
}

int PickOnePoint(int slot, Guide* guide, int& x, int& y) {
  Session s;
  if (!BeginPick(slot, PointPrompt, s)) return 2;
  x = y = 0;
  const int status = RunOnePointPick(s, guide, x, y);
  EndPicking();
  return status;
}

}  // namespace

int PickRectangle(int slot, int& x0, int& y0, int& x1, int& y1) {
  int p[4] = {x0, y0, x1, y1}, radius = 0;
  const int status = PickTwoPoints(slot, Figure::Box, p, radius);
  if (status == 2) return 2;
  x0 = p[0] < p[2] ? p[0] : p[2];
  x1 = p[0] < p[2] ? p[2] : p[0];
  y0 = p[1] < p[3] ? p[1] : p[3];
  y1 = p[1] < p[3] ? p[3] : p[1];
  return status;
}

int PickLine(int slot, int& x0, int& y0, int& x1, int& y1) {
  int p[4] = {x0, y0, x1, y1}, radius = 0;
  const int status = PickTwoPoints(slot, Figure::Line, p, radius);
  if (status == 2) return 2;
  x0 = p[0];
  y0 = p[1];
  x1 = p[2];
  y1 = p[3];
  return status;
}

int PickCircle(int slot, int& cx, int& cy, int& r) {
  int p[4] = {cx, cy, 0, 0}, radius = r;
  const int status = PickTwoPoints(slot, Figure::Circle, p, radius);
  if (status == 2) return 2;
  cx = p[0];
  cy = p[1];
  r = radius;
  return status;
}

int PickPoint(int slot, int& x, int& y) { return PickOnePoint(slot, nullptr, x, y); }

int PickRow(int slot, int& x, int& y) {
  Guide g{Figure::Row};
  return PickOnePoint(slot, &g, x, y);
}

int PickColumn(int slot, int& x, int& y) {
  Guide g{Figure::Column};
  return PickOnePoint(slot, &g, x, y);
}

int PickPlacement(int slot, int w, int h, int& x, int& y) {
  Guide g{Figure::Placement};
  g.c = w;
  g.d = h;
  return PickOnePoint(slot, &g, x, y);
}

void EndPicking() {
  ShowStatus(nullptr);
  PickMode = 0;
  PickTarget = -1;
  // The worker itself turns drops off for a run and back on after it.
  if (!RunInProgress() && !ExitRequested()) DragAcceptFiles(MainWindow, TRUE);
}
