/*
 * Walks the marker segments of a JPEG's first image to the APP2 segment that begins with "MPF" and
 * a zero byte, then reads the TIFF structure inside it into the byte ranges of the file's
 * individual images. Counts and offsets are checked against the index or the file before they are
 * followed, so a damaged index ends in a result with its reason in `problem`. Bytes without such a
 * segment give an empty result and no reason. No state is kept between calls, and the ranges are
 * offsets into the caller's bytes.
 */
#include "qorlib.h"

#include <algorithm>

namespace {

constexpr uint8_t MarkerStart = 0xFF;
constexpr uint8_t StartOfScan = 0xDA;
constexpr uint8_t EndOfImage = 0xD9;
constexpr uint8_t App2 = 0xE2;
constexpr uint16_t TagNumberOfImages = 0xB001;
constexpr uint16_t TagEntries = 0xB002;
constexpr uint16_t TypeLong = 4;
constexpr size_t EntryBytes = 16;
constexpr size_t IfdEntryBytes = 12;
// The index IFD holds a handful of tags; a count beyond this is noise.
constexpr unsigned MaxIfdEntries = 64;

// Large thumbnails (VGA and full-HD previews of the primary image) are
// stored beside the views and are not a view of their own.
bool IsThumbnail(uint32_t attribute) {
  // The low 24 bits are the image's type; the flags above them are masked off, so 0x40010002 still
  // compares as 0x010002.
  const uint32_t type = attribute & 0xFFFFFFu;
  return type == 0x010001u || type == 0x010002u;
}

unsigned BigEndian16(const uint8_t* p) { return unsigned{p[0]} << 8 | p[1]; }

// The index's own TIFF header decides its byte order.
struct TiffReader {
  const uint8_t* base;
  size_t size;
  bool little;
  uint16_t U16(size_t at) const {
    const uint8_t* p = base + at;
    return static_cast<uint16_t>(little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]);
  }
  uint32_t U32(size_t at) const {
    const uint8_t* p = base + at;
    return little ? uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24
                  : uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
  }
  // Whether [at, at + bytes) lies inside the index.
  bool Holds(uint64_t at, uint64_t bytes) const { return at <= size && bytes <= size - at; }
};

QOR_MultiPictureIndex Broken(std::string why) {
  QOR_MultiPictureIndex index;
  index.problem = "the multi-picture index is broken: " + std::move(why) + "; the first image opens alone";
  return index;
}

// The index that begins with the TIFF header at `tiffStart` and runs for
// `tiffSize` bytes (the rest of the APP2 segment).
QOR_MultiPictureIndex ReadIndexAt(const uint8_t* data, size_t size, size_t tiffStart, size_t tiffSize) {
  if (tiffSize < 8) return Broken("its header is cut short");
  const uint8_t* tiff = data + tiffStart;
  // The first byte alone picks the order here; the pair is checked before any number is read
  // through `r`.
  TiffReader r{tiff, tiffSize, tiff[0] == 'I'};
  if (!((tiff[0] == 'I' && tiff[1] == 'I') || (tiff[0] == 'M' && tiff[1] == 'M')))
    return Broken("its byte order is neither II nor MM");
  if (r.U16(2) != 42) return Broken("its header lacks the TIFF mark 42");
  const uint32_t ifd = r.U32(4);
  if (ifd < 8 || !r.Holds(ifd, 2)) return Broken("its IFD lies outside the index");
  const unsigned tags = r.U16(ifd);
  if (tags == 0 || tags > MaxIfdEntries) return Broken("its IFD claims " + std::to_string(tags) + " tags");
  // This one check covers every read in the tag loop: with the IFD at 8 and 3 tags, bytes 10 to 45
  // must lie inside the index.
  if (!r.Holds(uint64_t{ifd} + 2, uint64_t{tags} * IfdEntryBytes)) return Broken("its IFD runs past the index");

  uint32_t count = 0, entriesBytes = 0, entriesAt = 0;
  bool haveCount = false, haveEntries = false;
  for (unsigned t = 0; t < tags; ++t) {
    const size_t e = ifd + 2 + size_t{t} * IfdEntryBytes;
    const uint16_t tag = r.U16(e);
    // A single LONG fits in the entry's last four bytes, so the count is read in place. The entry
    // table is larger than that, so there the same field holds its offset from the TIFF header.
    if (tag == TagNumberOfImages && r.U16(e + 2) == TypeLong && r.U32(e + 4) == 1) {
      count = r.U32(e + 8);
      haveCount = true;
    } else if (tag == TagEntries) {
      entriesBytes = r.U32(e + 4);
      entriesAt = r.U32(e + 8);
      haveEntries = true;
    }
  }
  if (!haveCount || !haveEntries) return Broken("it names no images");
  if (count == 0) return Broken("it counts zero images");
  if (count > static_cast<uint32_t>(QOR_MaxMultiPictureImages))
    return Broken("it counts " + std::to_string(count) + " images, more than " + std::to_string(QOR_MaxMultiPictureImages));
  if (entriesBytes != count * EntryBytes)
    return Broken("its entry table is " + std::to_string(entriesBytes) + " bytes for " + std::to_string(count) + " images");
  if (!r.Holds(entriesAt, entriesBytes)) return Broken("its entry table lies outside the index");

  std::vector<QOR_ByteRange> all;
  QOR_MultiPictureIndex index;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t e = entriesAt + size_t{i} * EntryBytes;
    const uint32_t attribute = r.U32(e), bytes = r.U32(e + 4), offset = r.U32(e + 8);
    const std::string which = "image " + std::to_string(i + 1);
    if (bytes == 0) return Broken(which + " has no bytes");
    // The first image is the file's start; every other offset counts from
    // the index's TIFF header.
    if ((i == 0) != (offset == 0)) return Broken(which + (i == 0 ? " does not start the file" : " points at the first"));
    // With the TIFF header at byte 28, an offset of 1000 means byte 1028 of the file. The sum is
    // made in 64 bits so that it cannot wrap.
    const uint64_t start = i == 0 ? 0 : uint64_t{tiffStart} + offset;
    if (start > size || bytes > size - start) return Broken(which + " runs past the end of the file");
    const QOR_ByteRange range{static_cast<size_t>(start), bytes};
    if (!QOR_StartsAsJpeg(data + range.offset, range.size)) return Broken(which + " is not a JPEG");
    // Thumbnails stay in `all` so that the overlap test covers them too, though they are not
    // returned as views.
    all.push_back(range);
    if (!IsThumbnail(attribute)) index.images.push_back(range);
  }
  // Once sorted by offset, only neighbours need comparing. `index.images` is left in index order.
  std::sort(all.begin(), all.end(), [](const QOR_ByteRange& a, const QOR_ByteRange& b) { return a.offset < b.offset; });
  for (size_t i = 1; i < all.size(); ++i)
    if (all[i - 1].offset + all[i - 1].size > all[i].offset) return Broken("two images overlap");
  // One view with its thumbnails is a valid index but not a multi-picture file: it comes back
  // empty, with no problem named.
  index.multiPicture = index.images.size() >= 2;
  if (!index.multiPicture) index.images.clear();
  return index;
}

}  // namespace

bool QOR_StartsAsJpeg(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

QOR_MultiPictureIndex QOR_ReadMultiPictureIndex(const uint8_t* data, size_t size) {
  if (!data || !QOR_StartsAsJpeg(data, size)) return {};
  // The first JPEG's marker segments, up to its scan: the index is one of them.
  size_t at = 2;
  // Four bytes are the marker and its length field; the condition also keeps `size - at - 2` below
  // from wrapping.
  while (at + 4 <= size) {
    if (data[at] != MarkerStart) return {};
    const uint8_t marker = data[at + 1];
    if (marker == MarkerStart) {  // fill byte
      ++at;
      continue;
    }
    if (marker == StartOfScan || marker == EndOfImage) return {};
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    const size_t length = BigEndian16(data + at + 2);
    // The length counts its own two bytes but not the marker. For a marker at 20 with length 90,
    // the payload is 88 bytes from 24 and the next marker is at 112.
    if (length < 2 || length > size - at - 2) return {};
    const size_t payload = at + 4, payloadSize = length - 2;
    // APP2 also carries other data, such as colour profiles, so a segment without this tag is
    // stepped over and the walk goes on.
    if (marker == App2 && payloadSize >= 4 && data[payload] == 'M' && data[payload + 1] == 'P' &&
        data[payload + 2] == 'F' && data[payload + 3] == 0)
      return ReadIndexAt(data, size, payload + 4, payloadSize - 4);
    at = payload + payloadSize;
  }
  return {};
}
