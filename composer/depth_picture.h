// A picture and its depth map made into one DepthPicture: the depth map's
// grey levels turned the right way round and scaled to the picture's size,
// or the two halves of one RGBD picture. Platform-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "composer/depth_views.h"

// A grey picture at 16 bits: an 8-bit level v reads as v x 257.
struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> levels;  // top-down rows
};

// The grey level of a 0x00RRGGBB pixel (its luma), at 16 bits; a grey pixel
// gives its own level.
uint16_t GreyLevel(uint32_t colour);

// 32-bit pixels (rows of `width`) as grey levels; false when the memory
// cannot be had.
bool GreyFromColour(const uint32_t* pixels, int width, int height, GreyPicture& grey);

// The picture with its depth map, which must have the picture's shape (its
// aspect ratio within 1 %) and is scaled bilinearly to its size. "" or why
// not (the caller names the file).
std::string CombineDepth(const uint32_t* colour, int width, int height, const GreyPicture& depth, bool nearBlack,
                         DepthPicture& picture);

// An RGBD picture: the colour in the left half, its depth in the right half
// (of the same size; an odd last column is left out). "" or why not.
std::string SplitRgbd(const uint32_t* pixels, int width, int height, bool nearBlack, DepthPicture& picture);
