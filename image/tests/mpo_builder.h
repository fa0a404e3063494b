// Multi-picture files for the tests, put together by hand: the JPEGs given,
// one after the other, with an APP2 "MPF" index spliced in after the first
// one's start marker. The places of the index's fields are kept, so that a
// test can break one field at a time. Platform-free (tests of both builds).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mpo_builder {

constexpr uint32_t Disparity = 0x020002;       // a view of a stereo pair
constexpr uint32_t LargeThumbnail = 0x010001;  // a preview, not a view

struct MpoFile {
  std::vector<uint8_t> bytes;
  bool bigEndian = false;
  size_t tiffStart = 0;    // the index's TIFF header: entry offsets count from here
  size_t ifdCount = 0;     // u16: tags in the index IFD
  size_t imageCount = 0;   // u32: the NumberOfImages value
  size_t entriesSize = 0;  // u32: the entry table's byte count
  size_t entriesAt = 0;    // u32: the entry table's offset
  size_t nextIfd = 0;      // u32: the offset of the next IFD
  // Entry i's fields (each u32): attribute, size, offset.
  size_t Attribute(size_t i) const { return tiffStart + 50 + 16 * i; }
  size_t Size(size_t i) const { return Attribute(i) + 4; }
  size_t Offset(size_t i) const { return Attribute(i) + 8; }

  void Put16(size_t at, uint32_t v) {
    bytes[at + (bigEndian ? 1 : 0)] = static_cast<uint8_t>(v);
    bytes[at + (bigEndian ? 0 : 1)] = static_cast<uint8_t>(v >> 8);
  }
  void Put32(size_t at, uint32_t v) {
    for (int b = 0; b < 4; ++b) bytes[at + (bigEndian ? 3 - b : b)] = static_cast<uint8_t>(v >> (8 * b));
  }
  uint32_t Get32(size_t at) const {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= uint32_t{bytes[at + (bigEndian ? 3 - b : b)]} << (8 * b);
    return v;
  }
};

// Each JPEG must begin with its start marker (FF D8). `attributes` gives each
// image's type (Disparity when left out).
inline MpoFile BuildMpo(const std::vector<std::vector<uint8_t>>& jpegs, bool bigEndian = false,
                        std::vector<uint32_t> attributes = {}) {
  attributes.resize(jpegs.size(), Disparity);
  MpoFile f;
  f.bigEndian = bigEndian;
  const size_t n = jpegs.size();
  const size_t tiffSize = 8 + 2 + 3 * 12 + 4 + 16 * n;
  const size_t segmentLength = 2 + 4 + tiffSize;
  const uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xE2, static_cast<uint8_t>(segmentLength >> 8),
                          static_cast<uint8_t>(segmentLength), 'M', 'P', 'F', 0};
  f.tiffStart = sizeof head;
  f.bytes.assign(f.tiffStart + tiffSize, 0);
  std::copy(head, head + sizeof head, f.bytes.begin());
  f.bytes[f.tiffStart] = f.bytes[f.tiffStart + 1] = bigEndian ? 'M' : 'I';
  f.Put16(f.tiffStart + 2, 42);
  f.Put32(f.tiffStart + 4, 8);
  f.ifdCount = f.tiffStart + 8;
  f.Put16(f.ifdCount, 3);
  const size_t tag = f.ifdCount + 2;
  f.Put16(tag, 0xB000);  // version "0100"
  f.Put16(tag + 2, 7);
  f.Put32(tag + 4, 4);
  f.bytes[tag + 8] = '0';
  f.bytes[tag + 9] = '1';
  f.bytes[tag + 10] = '0';
  f.bytes[tag + 11] = '0';
  f.Put16(tag + 12, 0xB001);  // number of images
  f.Put16(tag + 14, 4);
  f.Put32(tag + 16, 1);
  f.imageCount = tag + 20;
  f.Put32(f.imageCount, static_cast<uint32_t>(n));
  f.Put16(tag + 24, 0xB002);  // the entries
  f.Put16(tag + 26, 7);
  f.entriesSize = tag + 28;
  f.Put32(f.entriesSize, static_cast<uint32_t>(16 * n));
  f.entriesAt = tag + 32;
  f.Put32(f.entriesAt, 50);
  f.nextIfd = tag + 36;
  f.Put32(f.nextIfd, 0);

  f.bytes.insert(f.bytes.end(), jpegs[0].begin() + 2, jpegs[0].end());
  for (size_t i = 0; i < n; ++i) {
    const size_t start = i == 0 ? 0 : f.bytes.size();
    if (i > 0) f.bytes.insert(f.bytes.end(), jpegs[i].begin(), jpegs[i].end());
    f.Put32(f.Attribute(i), attributes[i]);
    f.Put32(f.Size(i), static_cast<uint32_t>(i == 0 ? f.bytes.size() : jpegs[i].size()));
    f.Put32(f.Offset(i), static_cast<uint32_t>(i == 0 ? 0 : start - f.tiffStart));
  }
  return f;
}

}  // namespace mpo_builder
