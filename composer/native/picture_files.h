// Picture files for the native build: PNG and JPEG in through Debian's libpng
// and libjpeg-turbo, PNG out through the framework's encoder; pixels as
// 0x00RRGGBB words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "composer/depth_picture.h"

struct PicturePixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // top-down rows
};

// Reads a PNG or JPEG file. Transparent pixels come out as drawn over
// black, as on the composer's black source image. "" or why not.
// A multi-picture JPEG file gives its images side by side.
std::string ReadPicture(const std::string& path, PicturePixels& picture);

// Several picture files side by side as one, each placed top-left in a cell
// of the largest size ("" or the file that failed and why); one path is
// ReadPicture's.
std::string ReadJoinedPictures(const std::vector<std::string>& paths, PicturePixels& picture);

// Reads a depth map as grey levels: a PNG keeps its 16 bits (a colour PNG
// gives its luma), a JPEG its 8. "" or why not.
std::string ReadGreyPicture(const std::string& path, GreyPicture& grey);

// Writes an 8-bit RGB PNG (the framework's encoder) through a temporary file
// in the target's folder, which takes the target's place only once it is
// complete; with a pHYs chunk when pixelsPerMetre is not 0. "" or why not.
std::string WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
                     uint32_t pixelsPerMetre = 0);
