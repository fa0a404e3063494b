// A depth source as the composer holds it: the picture with its depth, how
// its views are made, and the steps the output window's keys take.
#pragma once

#include <string>

#include "composer/depth_picture.h"
#include "composer/depth_views.h"
#include "composer/render_command.h"

struct DepthScene {
  DepthPicture picture;
  DepthSettings settings;  // views is the number made; strength and focus move with the keys
  DepthViewPlan plan;
  std::string name;        // the picture's file name, for its window's title
  bool Held() const { return picture.width > 0; }
  int JoinedWidth() const { return settings.views * picture.width; }
};

// The depth source of the command line, read before the windows open.
extern DepthScene StartDepth;

// Reads the picture and its depth map (or the one RGBD picture) with the
// files' readers, for `views` views. "" or why not: a fault of the depth
// map begins with its file's name.
std::string LoadDepthScene(const DepthSettings& settings, int views, const std::string& picture,
                           const RenderFiles& files, DepthScene& scene);

// Makes the views side by side into 32-bit pixels of JoinedWidth() x height.
void MakeSceneViews(DepthScene& scene, uint32_t* joined);

// The keys of the output window that step a depth source: A and D weaken
// and strengthen it by DepthStrengthStep pixels, F and N move the focus
// farther and nearer by DepthFocusStep. True when the key was one of them
// (the values stay within their ranges).
constexpr double DepthStrengthStep = 2;
constexpr double DepthFocusStep = 0.05;
bool StepDepth(DepthSettings& settings, int key);

// The status lines of a depth source: "strength: 20 px\nfocus: 0.50\n".
std::string DepthStatusLines(const DepthSettings& settings);
