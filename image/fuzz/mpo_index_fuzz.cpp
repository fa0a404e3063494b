// libFuzzer target: the multi-picture index reader on any bytes. Every range
// it gives must lie inside the input, begin as a JPEG and overlap no other.
#include <cstdint>
#include <cstdlib>

#include "image/mpo_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const MpoIndex index = ReadMpoIndex(data, size);
  if (index.multiPicture != (index.images.size() >= 2) || index.images.size() > MaxMpoImages) std::abort();
  for (const ByteRange& r : index.images) {
    if (r.size == 0 || r.offset > size || r.size > size - r.offset) std::abort();
    if (!StartsAsJpeg(data + r.offset, r.size)) std::abort();
    for (const ByteRange& o : index.images)
      if (&o != &r && r.offset < o.offset + o.size && o.offset < r.offset + r.size) std::abort();
  }
  return 0;
}
