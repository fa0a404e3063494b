// Views made from one picture and its depth map: each pixel moves sideways
// by its disparity, as if the scene were seen from N places side by side.
// Platform-free and row by row: an output row depends only on the same
// input row, so rows may be made in any order, or split over threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How a depth source is made into views: the command line's choices.
struct DepthSettings {
  std::string file;        // the depth map beside the one picture
  bool rgbd = false;       // the picture's left half is the colour, its right half the depth
  bool nearBlack = false;  // black is near (white is near otherwise)
  int views = 0;           // 0: as many as views under one lens
  double strength = 20;    // pixels between the outer views at the nearest depth
  double focus = 0.5;      // the depth (0 far .. 1 near) that stays in place
  bool Used() const { return rgbd || !file.empty(); }
};

constexpr double MaxDepthStrength = 1000;
constexpr int MaxDepthViews = 256;  // each view's plan holds a shift for every depth level
constexpr int DepthLevels = 65536;  // depth values 0 (far) .. 65535 (near)

// A picture and its depth, both at the picture's size.
struct DepthPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> colour;  // 0x00RRGGBB, top-down rows
  std::vector<uint16_t> depth;   // 0 farthest .. 65535 nearest
};

// The whole-pixel shift of every depth level in every view, for one
// strength and focus: made once per step and shared by all rows.
struct DepthViewPlan {
  int views = 0;
  std::vector<int16_t> shifts;  // views x DepthLevels
  std::vector<uint8_t> nearerGoesLeft;  // per view: 1 when a nearer pixel moves further left
};

// View k's disparity for depth d (0..1):
// strength x (d - focus) x (k - (views - 1) / 2) / (views - 1), rounded to
// the nearest pixel (halves away from zero); a pixel moves left by it, so that in later views (seen
// from further right) what is nearer than the focus moves left. views >= 2.
void PlanDepthViews(int views, double strength, double focus, DepthViewPlan& plan);

// Rows [firstRow, endRow) of the views side by side: view k of row y goes to
// joined[y * stride + k * picture.width ...]. Where two pixels land on one
// place the nearer wins; a place no pixel lands on takes the pixel from its
// farther side (the background that the move uncovered).
void MakeDepthViewRows(const DepthPicture& picture, const DepthViewPlan& plan, int firstRow, int endRow,
                       uint32_t* joined, size_t stride);

// Every row, into joined pixels of views x width by height, shared over the
// frame threads.
void MakeDepthViews(const DepthPicture& picture, const DepthViewPlan& plan, uint32_t* joined);
