// libFuzzer target: the multi-picture index reader on any bytes. Every range
// it gives must lie inside the input, begin as a JPEG and overlap no other.
#include <cstdint>
#include <cstdlib>

#include "qorlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QOR_MultiPictureIndex index = QOR_ReadMultiPictureIndex(data, size);
  if (index.multiPicture != (index.images.size() >= 2) || index.images.size() > QOR_MaxMultiPictureImages) std::abort();
  for (const QOR_ByteRange& r : index.images) {
    if (r.size == 0 || r.offset > size || r.size > size - r.offset) std::abort();
    if (!QOR_StartsAsJpeg(data + r.offset, r.size)) std::abort();
    for (const QOR_ByteRange& o : index.images)
      if (&o != &r && r.offset < o.offset + o.size && o.offset < r.offset + r.size) std::abort();
  }
  return 0;
}
