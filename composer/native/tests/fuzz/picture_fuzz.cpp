// The native renderer's picture reading from any bytes, as lenticular-render
// reads a source: through a file, by libpng or libjpeg-turbo as its first
// bytes say. A picture that reads has one 0x00RRGGBB word per pixel.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "composer/native/picture_files.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// One file in memory for the whole run, rewritten for each input.
int InputFile() {
  static const int fd = memfd_create("picture", 0);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = InputFile();
  Require(fd >= 0);
  Require(ftruncate(fd, 0) == 0 && pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
  PicturePixels picture;
  const std::string why = ReadPicture("/proc/self/fd/" + std::to_string(fd), picture);
  if (!why.empty()) {
    Require(picture.pixels.empty());
    return 0;
  }
  Require(picture.width > 0 && picture.height > 0);
  Require(picture.pixels.size() == static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  for (const uint32_t p : picture.pixels) Require(p <= 0xFFFFFFu);
  return 0;
}
