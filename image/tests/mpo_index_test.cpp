// The multi-picture index: the byte ranges of good files in both byte
// orders, and a table of broken indexes, each of which leaves the file to
// open as its first image, with a reason, and reads nothing out of bounds
// (the native build runs under ASan).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "image/tests/mpo_builder.h"
#include "qorlib.h"

using mpo_builder::BuildMpo;
using mpo_builder::MpoFile;

namespace {

// Enough of a JPEG for the index: its start, one segment, its end.
std::vector<uint8_t> FakeJpeg(uint8_t fill, size_t body) {
  std::vector<uint8_t> j = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, static_cast<uint8_t>(2 + body)};
  j.insert(j.end(), body, fill);
  j.insert(j.end(), {0xFF, 0xD9});
  return j;
}

MpoFile Pair(bool bigEndian = false) { return BuildMpo({FakeJpeg(1, 20), FakeJpeg(2, 30)}, bigEndian); }

TEST(MpoIndex, GoodFilesGiveEachImagesBytesInIndexOrder) {
  for (bool big : {false, true}) {
    const auto a = FakeJpeg(1, 20), b = FakeJpeg(2, 30), c = FakeJpeg(3, 9);
    const MpoFile f = BuildMpo({a, b, c}, big);
    const QOR_MultiPictureIndex index = QOR_ReadMultiPictureIndex(f.bytes.data(), f.bytes.size());
    ASSERT_TRUE(index.multiPicture) << index.problem;
    EXPECT_EQ(index.problem, "");
    ASSERT_EQ(index.images.size(), 3u);
    EXPECT_EQ(index.images[0].offset, 0u);
    EXPECT_EQ(index.images[0].size, f.bytes.size() - b.size() - c.size());
    EXPECT_EQ(index.images[1].offset, f.bytes.size() - b.size() - c.size());
    EXPECT_EQ(index.images[1].size, b.size());
    EXPECT_EQ(index.images[2].offset, f.bytes.size() - c.size());
    EXPECT_EQ(index.images[2].size, c.size());
  }
}

TEST(MpoIndex, LargeThumbnailsAreNoViews) {
  const auto a = FakeJpeg(1, 20), b = FakeJpeg(2, 30), t = FakeJpeg(3, 5);
  MpoFile f = BuildMpo({a, t, b}, false, {mpo_builder::Disparity, mpo_builder::LargeThumbnail, mpo_builder::Disparity});
  QOR_MultiPictureIndex index = QOR_ReadMultiPictureIndex(f.bytes.data(), f.bytes.size());
  ASSERT_TRUE(index.multiPicture);
  ASSERT_EQ(index.images.size(), 2u);
  EXPECT_EQ(index.images[1].size, b.size());
  // A primary image and its preview are one picture.
  f = BuildMpo({a, t}, false, {0x030000, mpo_builder::LargeThumbnail});
  index = QOR_ReadMultiPictureIndex(f.bytes.data(), f.bytes.size());
  EXPECT_FALSE(index.multiPicture);
  EXPECT_EQ(index.problem, "");
}

TEST(MpoIndex, FilesWithoutAnIndexOfSeveralImagesArePlain) {
  auto plain = FakeJpeg(1, 20);
  MpoFile single = BuildMpo({plain});
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  std::vector<uint8_t> cutSegment = Pair().bytes;
  cutSegment.resize(30);  // the APP2 segment runs past the end: not a JPEG to read an index from
  for (const std::vector<uint8_t>* bytes : {&plain, &single.bytes, &png, &cutSegment}) {
    const QOR_MultiPictureIndex index = QOR_ReadMultiPictureIndex(bytes->data(), bytes->size());
    EXPECT_FALSE(index.multiPicture);
    EXPECT_TRUE(index.images.empty());
    EXPECT_EQ(index.problem, "");
  }
  EXPECT_FALSE(QOR_ReadMultiPictureIndex(nullptr, 0).multiPicture);
}

struct BadIndex {
  const char* name;
  std::function<void(MpoFile&)> breakIt;
  const char* problem;  // a part of the reason given
};

TEST(MpoIndex, BrokenIndexesOpenTheFirstImageAlone) {
  const BadIndex cases[] = {
      {"byte order", [](MpoFile& f) { f.bytes[f.tiffStart] = 'X'; }, "byte order"},
      {"TIFF mark", [](MpoFile& f) { f.Put16(f.tiffStart + 2, 43); }, "TIFF mark"},
      {"IFD past the end", [](MpoFile& f) { f.Put32(f.tiffStart + 4, 0x7FFFFFF0); }, "IFD lies outside"},
      {"IFD inside the header", [](MpoFile& f) { f.Put32(f.tiffStart + 4, 2); }, "IFD lies outside"},
      {"no tags", [](MpoFile& f) { f.Put16(f.ifdCount, 0); }, "claims 0 tags"},
      {"too many tags", [](MpoFile& f) { f.Put16(f.ifdCount, 0xFFFF); }, "claims 65535 tags"},
      {"tags past the index", [](MpoFile& f) { f.Put16(f.ifdCount, 20); }, "runs past the index"},
      {"zero images", [](MpoFile& f) { f.Put32(f.imageCount, 0); }, "zero images"},
      {"count over the limit", [](MpoFile& f) { f.Put32(f.imageCount, 65); }, "65 images, more than 64"},
      {"count far over the limit", [](MpoFile& f) { f.Put32(f.imageCount, 0xFFFFFFFF); }, "more than 64"},
      {"count and table disagree", [](MpoFile& f) { f.Put32(f.imageCount, 3); }, "entry table is 32 bytes for 3"},
      {"table past the index", [](MpoFile& f) { f.Put32(f.entriesAt, 0xFFFFFFF8); }, "entry table lies outside"},
      {"no entry tag", [](MpoFile& f) { f.Put16(f.ifdCount + 2 + 24, 0xB00F); }, "names no images"},
      {"image past the end", [](MpoFile& f) { f.Put32(f.Offset(1), 0x7FFFFFFF); }, "image 2 runs past the end"},
      {"offset and size wrap", [](MpoFile& f) { f.Put32(f.Offset(1), 0xFFFFFFF0); f.Put32(f.Size(1), 0x20); },
       "image 2 runs past the end"},
      {"size past the end", [](MpoFile& f) { f.Put32(f.Size(1), f.Get32(f.Size(1)) + 1); }, "image 2 runs past the end"},
      {"zero size", [](MpoFile& f) { f.Put32(f.Size(1), 0); }, "image 2 has no bytes"},
      {"first image elsewhere", [](MpoFile& f) { f.Put32(f.Offset(0), 4); }, "image 1 does not start the file"},
      {"back to the first image", [](MpoFile& f) { f.Put32(f.Offset(1), 0); }, "image 2 points at the first"},
      {"not at a JPEG", [](MpoFile& f) { f.Put32(f.Offset(1), f.Get32(f.Offset(1)) + 1); f.Put32(f.Size(1), 4); },
       "image 2 is not a JPEG"},
      {"first image covers the second", [](MpoFile& f) { f.Put32(f.Size(0), static_cast<uint32_t>(f.bytes.size())); },
       "overlap"},
  };
  for (bool big : {false, true})
    for (const BadIndex& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (big ? " (MM)" : " (II)"));
      MpoFile f = Pair(big);
      c.breakIt(f);
      const QOR_MultiPictureIndex index = QOR_ReadMultiPictureIndex(f.bytes.data(), f.bytes.size());
      EXPECT_FALSE(index.multiPicture);
      EXPECT_TRUE(index.images.empty());
      EXPECT_NE(index.problem.find(c.problem), std::string::npos) << index.problem;
      EXPECT_NE(index.problem.find("the first image opens alone"), std::string::npos);
    }
}

TEST(MpoIndex, TheSameImageTwiceIsAnOverlap) {
  MpoFile f = BuildMpo({FakeJpeg(1, 20), FakeJpeg(2, 30), FakeJpeg(3, 30)});
  f.Put32(f.Offset(2), f.Get32(f.Offset(1)));
  f.Put32(f.Size(2), f.Get32(f.Size(1)));
  const QOR_MultiPictureIndex index = QOR_ReadMultiPictureIndex(f.bytes.data(), f.bytes.size());
  EXPECT_FALSE(index.multiPicture);
  EXPECT_NE(index.problem.find("two images overlap"), std::string::npos);
}

// No chain is followed: a next-IFD offset or dependent-image numbers that
// point back at themselves cannot make the reader go round.
TEST(MpoIndex, LoopsInTheIndexAreNeverFollowed) {
  MpoFile f = Pair();
  f.Put32(f.nextIfd, 8);  // the index IFD again
  f.bytes[f.Attribute(0) + 12] = 2;  // image 1 depends on image 2 ...
  f.bytes[f.Attribute(1) + 12] = 1;  // ... which depends on image 1
  const QOR_MultiPictureIndex index = QOR_ReadMultiPictureIndex(f.bytes.data(), f.bytes.size());
  EXPECT_TRUE(index.multiPicture) << index.problem;
}

// Every cut of a good file, and every byte of its index changed, is read
// within bounds (ASan fails the test otherwise) and gives only ranges
// inside the file.
TEST(MpoIndex, CutsAndChangedBytesStayInBounds) {
  for (bool big : {false, true}) {
    const MpoFile good = Pair(big);
    for (size_t n = 0; n <= good.bytes.size(); ++n) {
      const std::vector<uint8_t> cut(good.bytes.begin(), good.bytes.begin() + static_cast<ptrdiff_t>(n));
      const QOR_MultiPictureIndex index = QOR_ReadMultiPictureIndex(cut.data(), cut.size());
      EXPECT_EQ(index.multiPicture, n == good.bytes.size());
    }
    const size_t indexEnd = good.Attribute(2);
    for (size_t at = 0; at < indexEnd; ++at)
      for (uint8_t value : {0x00, 0x01, 0x7F, 0xFF}) {
        std::vector<uint8_t> changed = good.bytes;
        changed[at] = value;
        for (const QOR_ByteRange& r : QOR_ReadMultiPictureIndex(changed.data(), changed.size()).images)
          EXPECT_LE(r.offset + r.size, changed.size());
      }
  }
}

}  // namespace
