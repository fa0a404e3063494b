/*
 * Keeps the views of StartDepth in image SourceSlot, which is created once and then refilled in
 * place; the refill runs only while the slot's size and pixel format still match.
 */
#include "composer/depth_window_win.h"

#include "composer/composer_state.h"
#include "composer/depth_scene.h"
#include "qorlib.h"

bool OpenDepthViews() {
  DepthScene& scene = StartDepth;
  if (!scene.Held() || QOR_ImageInUse(SourceSlot)) return false;
  const std::string title = "000 " + scene.name;
  if (QOR_CreateImage(SourceSlot, title.c_str(), -1, -1, scene.JoinedWidth(), scene.picture.height, 100) != 0)
    return false;
  // Must follow the creation, since the remake does nothing until the slot holds a matching image.
  RemakeDepthViews();
  QOR_UpdateImage(SourceSlot);
  return true;
}

bool ShowsDepthViews() {
  const DepthScene& scene = StartDepth;
  // A picture dropped later may be of the same size, but not 32-bit.
  return scene.Held() && QOR_GetImageWidth(SourceSlot) == scene.JoinedWidth() &&
         QOR_GetImageHeight(SourceSlot) == scene.picture.height && QOR_GetImageRow32(SourceSlot, 0).pixels;
}

void RemakeDepthViews() {
  if (!ShowsDepthViews()) return;
  MakeSceneViews(StartDepth, QOR_GetImageRow32(SourceSlot, 0).pixels);
}
