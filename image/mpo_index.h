// The multi-picture index of a JPEG file (.mpo, as 3D cameras and handheld
// consoles write them): an APP2 "MPF" segment in the first JPEG that lists
// the file's individual images by offset and size. Platform-free: it only
// reads bytes, and never past `size`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// More images than this is taken as a broken index, not as a picture.
constexpr int MaxMpoImages = 64;

struct ByteRange {
  size_t offset = 0;
  size_t size = 0;
};

struct MpoIndex {
  // Whether the file is a multi-picture file whose index was read: then
  // `images` holds at least two byte ranges, in index order, each inside
  // the file, none overlapping another, each beginning with a JPEG's start.
  bool multiPicture = false;
  std::vector<ByteRange> images;
  // Why a JPEG with an index is taken as its first image only ("" when the
  // index was read, or when there is none: a plain JPEG).
  std::string problem;
};

// Reads the index of a JPEG file's first image. A file that is no JPEG, a
// JPEG without an index or with one naming a single image, and a JPEG whose
// index is broken all come back with multiPicture false: the file opens as
// the plain JPEG it also is.
MpoIndex ReadMpoIndex(const uint8_t* data, size_t size);

// Whether the bytes begin as a JPEG does (FF D8 FF).
bool StartsAsJpeg(const uint8_t* data, size_t size);
