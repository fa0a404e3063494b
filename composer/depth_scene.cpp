/*
 * Loads a picture with its depth into a DepthScene and draws the scene's views from it.
 * LoadDepthScene copies the source out of its image slot, joins it with a depth map or splits it
 * as RGBD, and stores the settings last; MakeSceneViews relies on that having succeeded. StepDepth
 * and DepthStatusLines work on settings alone, so a step shows only after the views are made
 * again.
 */
#include "composer/depth_scene.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include "qorlib.h"

DepthScene StartDepth;

namespace {

std::string NamePart(const std::string& path, const char* separators) {
  // Any one character of separators ends a folder name; a path without one is returned whole.
  const size_t last = path.find_last_of(separators);
  return last == std::string::npos ? path : path.substr(last + 1);
}

// The picture the files' reader put into slot 0, as pixels of our own.
std::vector<uint32_t> SourcePixels(int& width, int& height) {
  width = QOR_GetImageWidth(SourceSlot);
  height = QOR_GetImageHeight(SourceSlot);
  std::vector<uint32_t> pixels;
  try {
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  } catch (const std::bad_alloc&) {
    return {};  // no pixels: the caller says the picture is too large
  }
  for (int y = 0; y < height; ++y) {
    const QOR_Row32 row = QOR_GetImageRow32(SourceSlot, y);
    // A row of another width is not copied, which would read past its end; its pixels stay 0.
    if (row.width == width) std::copy(row.pixels, row.pixels + width, pixels.begin() + static_cast<ptrdiff_t>(y) * width);
  }
  return pixels;
}

}  // namespace

std::string LoadDepthScene(const DepthSettings& settings, int views, const std::string& picture,
                           const RenderFiles& files, DepthScene& scene) {
  // Cleared first, so a failed load leaves an empty scene and not the previous one.
  scene = DepthScene{};
  if (std::string why = files.loadSource({picture}); !why.empty()) return why;
  int width = 0, height = 0;
  const std::vector<uint32_t> colour = SourcePixels(width, height);
  // The pixels are our own by now, so the slot is given up before the size check and the depth
  // map's loading, on failure too.
  files.releaseSource();
  if (colour.empty()) return "too large to load";
  std::string why;
  if (settings.rgbd) {
    why = SplitRgbd(colour.data(), width, height, settings.nearBlack, scene.picture);
    if (!why.empty()) return why;
  } else {
    GreyPicture depth;
    if (why = files.loadGrey(settings.file, depth); !why.empty()) return settings.file + ": " + why;
    why = CombineDepth(colour.data(), width, height, depth, settings.nearBlack, scene.picture);
    if (!why.empty()) return settings.file + ": " + why;
  }
  // Multiplied in 64 bits and compared before the cast: 300000 views of 8000 pixels make
  // 2400000000, more than an int holds.
  const int64_t joinedWidth = int64_t{views} * scene.picture.width;
  if (joinedWidth > INT32_MAX || !QOR_ImageBufferFits(32, static_cast<int>(joinedWidth), scene.picture.height)) {
    scene = DepthScene{};
    return "too large for " + std::to_string(views) + " views";
  }
  scene.settings = settings;
  // The views argument, which the size check used, replaces the count in the settings.
  scene.settings.views = views;
  scene.name = NamePart(picture, files.separators);
  return "";
}

void MakeSceneViews(DepthScene& scene, uint32_t* joined) {
  const DepthSettings& s = scene.settings;
  // Planned anew on every call, so that changed strength or focus takes effect.
  PlanDepthViews(s.views, s.strength, s.focus, scene.plan);
  MakeDepthViews(scene.picture, scene.plan, joined);
}

bool StepDepth(DepthSettings& settings, int key) {
  switch (key) {
    // Only the end in the direction pressed is limited, and a key at its limit still returns true.
    case 'A': settings.strength = std::max(0.0, settings.strength - DepthStrengthStep); return true;
    case 'D': settings.strength = std::min(MaxDepthStrength, settings.strength + DepthStrengthStep); return true;
    case 'F': settings.focus = std::max(0.0, settings.focus - DepthFocusStep); return true;
    case 'N': settings.focus = std::min(1.0, settings.focus + DepthFocusStep); return true;
    default: return false;
  }
}

std::string DepthStatusLines(const DepthSettings& settings) {
  char line[80];
  // A strength of 12.5 prints as 12.5 and 12 as 12, while focus keeps two decimals, as in 0.50.
  std::snprintf(line, sizeof line, "strength: %g px\nfocus: %.2f\n", settings.strength, settings.focus);
  return line;
}
