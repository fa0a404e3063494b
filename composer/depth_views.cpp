#include "composer/depth_views.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "composer/frame_threads.h"

namespace {

// When no pixel of a row lands in the view, the row moved out of it whole:
// it shows the picture's edge pixel on the side it left from.
uint32_t EdgeLeftBehind(const uint32_t* colour, const int* places, int width) {
  return places[0] >= width ? colour[0] : colour[width - 1];
}

// One view of one row. Pixels are taken in the order in which a nearer one
// comes later: when nearer pixels move left, two pixels that land on one
// place came from x < x' with x' moving further left, so x' is the nearer
// and, taken later, wins; moving right, the order turns round. No depth
// test is needed. A place skipped over lies behind the pixel just taken,
// which is farther than the one before it (it moved less far): the gap is
// the background it uncovers, and takes that pixel; a nearer pixel taken
// later still overwrites it. Places are filled from the start of the order
// without a break, so the strip left at the far end takes its one neighbour.
void WarpLeftward(const uint32_t* colour, const int* places, int width, uint32_t* out) {
  int filled = -1;  // out[0 .. filled] hold pixels
  for (int x = 0; x < width; ++x) {
    const int t = places[x];
    if (static_cast<unsigned>(t) >= static_cast<unsigned>(width)) continue;
    const uint32_t c = colour[x];
    if (t > filled + 1) std::fill(out + filled + 1, out + t, c);
    out[t] = c;
    filled = std::max(filled, t);
  }
  std::fill(out + filled + 1, out + width, filled >= 0 ? out[filled] : EdgeLeftBehind(colour, places, width));
}

void WarpRightward(const uint32_t* colour, const int* places, int width, uint32_t* out) {
  int filled = width;  // out[filled .. width - 1] hold pixels
  for (int x = width - 1; x >= 0; --x) {
    const int t = places[x];
    if (static_cast<unsigned>(t) >= static_cast<unsigned>(width)) continue;
    const uint32_t c = colour[x];
    if (t < filled - 1) std::fill(out + t + 1, out + filled, c);
    out[t] = c;
    filled = std::min(filled, t);
  }
  std::fill(out, out + filled, filled < width ? out[filled] : EdgeLeftBehind(colour, places, width));
}

// Where each pixel of a row lands in one view. Taken apart from the warp,
// both loops keep their few values in registers, which a 32-bit build has
// too few of for the two together (there the whole warp took 1.7 times as long).
void Places(const uint16_t* depth, const int16_t* shifts, int width, int* places) {
  for (int x = 0; x < width; ++x) places[x] = x + shifts[depth[x]];
}

}  // namespace

void PlanDepthViews(int views, double strength, double focus, DepthViewPlan& plan) {
  plan.views = views;
  plan.shifts.resize(static_cast<size_t>(views) * DepthLevels);
  plan.nearerGoesLeft.resize(static_cast<size_t>(views));
  const double middle = (views - 1) / 2.0;
  for (int k = 0; k < views; ++k) {
    const double perDepth = strength * (k - middle) / (views - 1);
    int16_t* shifts = plan.shifts.data() + static_cast<size_t>(k) * DepthLevels;
    for (int d = 0; d < DepthLevels; ++d) {
      const double disparity = perDepth * (d / 65535.0 - focus);
      shifts[d] = static_cast<int16_t>(-std::round(disparity));
    }
    plan.nearerGoesLeft[static_cast<size_t>(k)] = perDepth >= 0;
  }
}

void MakeDepthViewRows(const DepthPicture& picture, const DepthViewPlan& plan, int firstRow, int endRow,
                       uint32_t* joined, size_t stride) {
  const int width = picture.width;
  std::vector<int> places(static_cast<size_t>(width));  // each call its own: rows may be made on several threads
  for (int y = firstRow; y < endRow; ++y) {
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width);
    const uint32_t* colour = picture.colour.data() + at;
    const uint16_t* depth = picture.depth.data() + at;
    uint32_t* row = joined + static_cast<size_t>(y) * stride;
    for (int k = 0; k < plan.views; ++k) {
      const int16_t* shifts = plan.shifts.data() + static_cast<size_t>(k) * DepthLevels;
      uint32_t* out = row + static_cast<size_t>(k) * static_cast<size_t>(width);
      Places(depth, shifts, width, places.data());
      if (plan.nearerGoesLeft[static_cast<size_t>(k)]) WarpLeftward(colour, places.data(), width, out);
      else WarpRightward(colour, places.data(), width, out);
    }
  }
}

void MakeDepthViews(const DepthPicture& picture, const DepthViewPlan& plan, uint32_t* joined) {
  const size_t stride = static_cast<size_t>(plan.views) * static_cast<size_t>(picture.width);
  ShareRows(picture.height, 1,
            [&](int first, int end, int) { MakeDepthViewRows(picture, plan, first, end, joined, stride); });
}
