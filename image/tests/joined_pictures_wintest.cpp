// Pictures joined side by side through the real GDI+ under Wine: a
// multi-picture JPEG's images decoded from memory, and several files loaded
// as one, each top-left in a cell of the largest size.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/tests/framework_fixture.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "image/tests/mpo_builder.h"
#include "image/tests/picture_fixture.h"
#include "qorlib.h"

using namespace picture_fixture;

namespace {

// Writes two small gradient pictures as JPEGs, loads them through the framework, alone and joined,
// and compares pixels. Load reads the size, creates an image of that size, fills it and copies it
// out; Cell then cuts one picture's area from the joined result. The expected pixels also come
// from Load, so JPEG loss is the same on both sides and exact equality holds.
uint32_t Warm(int x, int y) { return static_cast<uint32_t>((200 - y) << 16 | (x * 3 & 255) << 8 | 40); }
uint32_t Cool(int x, int y) { return static_cast<uint32_t>(30 << 16 | (y * 4 & 255) << 8 | (255 - x)); }

class JoinedPictures : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    folder = MakeTestFolder(L"joined");
    StartFramework();
    ASSERT_TRUE(WritePicture(Path(L"left.jpg"), 60, 40, Warm, L"image/jpeg"));
    ASSERT_TRUE(WritePicture(Path(L"right.jpg"), 50, 45, Cool, L"image/jpeg"));
  }
  void TearDown() override {
    FrameworkTest::TearDown();
    RemoveTree(folder);
  }
  std::wstring Path(const wchar_t* name) const { return folder + name; }

  // The files as the framework loads them (joined when several), on the
  // worker: the size read, and the pixels of an image of that size.
  struct Loaded {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
  };
  Loaded Load(std::vector<std::wstring> paths) {
    Loaded got;
    EXPECT_TRUE(RunAsUserMain([&] {
      std::vector<const wchar_t*> names;
      for (const std::wstring& p : paths) names.push_back(p.c_str());
      const int count = static_cast<int>(names.size());
      // A refusal leaves quietly and records no failure, because the tests of unreadable files
      // look for the width still being 0.
      if (QOR_ReadPicturesSizeW(names.data(), count, &got.width, &got.height) != 0) return;
      ASSERT_EQ(QOR_CreateImage(9, "joined", 0, 0, got.width, got.height, 100), 0);
      ASSERT_EQ(QOR_LoadImagesW(names.data(), count, 0, 0), 0);
      // The pixels are copied before the image is destroyed; later comparisons use only this copy.
      got.pixels.assign(ImageBits[9], ImageBits[9] + got.width * got.height);
      QOR_DestroyImage(9);
    }));
    return got;
  }
  // Nothing is checked against the joined size, so a test must first assert width and height: x0 +
  // w and h have to lie inside the picture.
  static std::vector<uint32_t> Cell(const Loaded& joined, int x0, int w, int h) {
    std::vector<uint32_t> cell;
    for (int y = 0; y < h; ++y)
      for (int x = x0; x < x0 + w; ++x) cell.push_back(joined.pixels[y * joined.width + x]);
    return cell;
  }
  std::wstring folder;
};

TEST_F(JoinedPictures, AMultiPictureFileIsItsJpegsSideBySide) {
  const mpo_builder::MpoFile mpo =
      mpo_builder::BuildMpo({ReadBytes(Path(L"left.jpg")), ReadBytes(Path(L"right.jpg"))}, true);
  ASSERT_TRUE(WriteBytes(Path(L"pair.mpo"), mpo.bytes));
  const Loaded left = Load({Path(L"left.jpg")}), right = Load({Path(L"right.jpg")});
  const Loaded pair = Load({Path(L"pair.mpo")});
  // The cell takes its width from the left picture (60) and its height from the right one (45): 2
  // * 60 = 120 across.
  ASSERT_EQ(pair.width, 120);
  ASSERT_EQ(pair.height, 45);
  EXPECT_EQ(Cell(pair, 0, 60, 40), left.pixels);
  EXPECT_EQ(Cell(pair, 60, 50, 45), right.pixels);
  EXPECT_EQ(Cell(pair, 110, 10, 45), std::vector<uint32_t>(450, 0)) << "the right cell is black beside its picture";
  // The 60 * 40 pixels grow to 60 * 45, which adds five black rows at the end. This works only
  // because the left picture is as wide as its cell.
  EXPECT_EQ(Cell(pair, 0, 60, 45), [&] {
    std::vector<uint32_t> column = left.pixels;
    column.resize(60 * 45, 0);
    return column;
  }()) << "the left cell is black below its picture";
}

TEST_F(JoinedPictures, ABrokenIndexOpensTheFirstJpegAlone) {
  mpo_builder::MpoFile mpo = mpo_builder::BuildMpo({ReadBytes(Path(L"left.jpg")), ReadBytes(Path(L"right.jpg"))});
  // Entry 1 is the second image; a size of zero spoils the index while both JPEGs stay whole.
  mpo.Put32(mpo.Size(1), 0);
  ASSERT_TRUE(WriteBytes(Path(L"broken.mpo"), mpo.bytes));
  const Loaded broken = Load({Path(L"broken.mpo")});
  EXPECT_EQ(broken.width, 60);
  EXPECT_EQ(broken.pixels, Load({Path(L"left.jpg")}).pixels);
}

TEST_F(JoinedPictures, SeveralFilesAreOnePictureAndAnUnreadableOneNone) {
  ASSERT_TRUE(WritePicture(Path(L"tall.png"), 20, 70, Warm));
  const Loaded joined = Load({Path(L"left.jpg"), Path(L"tall.png"), Path(L"right.jpg")});
  // Three cells of 60 x 70: the width comes from the JPEG, the height from the PNG, and the cells
  // start at 0, 60 and 120.
  ASSERT_EQ(joined.width, 180);
  ASSERT_EQ(joined.height, 70);
  EXPECT_EQ(Cell(joined, 60, 20, 70), Load({Path(L"tall.png")}).pixels);
  EXPECT_EQ(Cell(joined, 120, 50, 45), Load({Path(L"right.jpg")}).pixels);

  ASSERT_TRUE(WriteBytes(Path(L"notes.png"), {'n', 'o'}));
  EXPECT_EQ(Load({Path(L"left.jpg"), Path(L"notes.png")}).width, 0);
  EXPECT_EQ(Load({Path(L"left.jpg"), Path(L"missing.png")}).width, 0);
}

}  // namespace
