/*
 * Checks the text side of saving and loading pictures: which format a filter or format number
 * stands for, how a name gets its extension, and how the filter list and folder are built. The
 * tests call plain functions on local buffers and share no state, so they can run in any order and
 * need no window. The functions that change a buffer are checked for both their return code, 0 on
 * success and 1 on refusal, and what the buffer holds afterwards.
 */
#include "image/file_names.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

std::wstring Appended(const wchar_t* name, int format) {
  wchar_t buffer[PathCapacity];
  std::wcsncpy(buffer, name, PathCapacity);
  EXPECT_EQ(AppendExtension(buffer, PathCapacity, FindImageFormat(format)->extension), 0);
  return buffer;
}

// An extension is kept only if the last four characters match it, ignoring case. In "photo.jpeg"
// these are "jpeg", not ".jpg", so ".jpg" is added, and "gif" is too short to hold ".gif".
TEST(FileNames, AppendExtensionKeepsOnlyTheExactFourCharacterExtension) {
  const struct {
    const wchar_t* name;
    int format;
    const wchar_t* expected;
  } cases[] = {
      {L"out.PNG", QOR_FormatPng, L"out.PNG"},
      {L"out", QOR_FormatPng, L"out.png"},
      {L"out.png", QOR_FormatBmp, L"out.png.bmp"},
      {L"photo.jpeg", QOR_FormatJpeg, L"photo.jpeg.jpg"},
      {L"scan.tiff", QOR_FormatTiff, L"scan.tiff.tif"},
      {L"C:\\pics\\a.Jpg", QOR_FormatJpeg, L"C:\\pics\\a.Jpg"},
      {L".gif", QOR_FormatGif, L".gif"},
      {L"gif", QOR_FormatGif, L"gif.gif"},
      {L"", QOR_FormatBmp, L".bmp"},
      {L"x.tif", QOR_FormatTiff, L"x.tif"},
  };
  for (const auto& c : cases) EXPECT_EQ(Appended(c.name, c.format), c.expected) << c.name;
}

TEST(FileNames, AppendExtensionRefusesANameThatCannotTakeIt) {
  wchar_t buffer[PathCapacity + 8];
  std::wmemset(buffer, L'\x7f', PathCapacity + 8);  // guard past the buffer
  std::wmemset(buffer, L'a', 255);
  buffer[255] = L'\0';  // 255 + 4 = 259 characters: just fits
  EXPECT_EQ(AppendExtension(buffer, PathCapacity, L".png"), 0);
  EXPECT_EQ(std::wcslen(buffer), 259u);
  // The first append left ".png" at 255, so overwriting its dot gives a 259-character name ending
  // in "bpng".
  buffer[255] = L'b';  // 259 + 4 does not
  EXPECT_EQ(AppendExtension(buffer, PathCapacity, L".jpg"), 1);
  EXPECT_EQ(std::wcslen(buffer), 259u);
  EXPECT_EQ(buffer[PathCapacity], L'\x7f');
}

TEST(FileNames, FormatTableAndSaveAsFilters) {
  const wchar_t* mimes[] = {L"image/bmp", L"image/jpeg", L"image/gif", L"image/png", L"image/tiff"};
  const wchar_t* extensions[] = {L".bmp", L".jpg", L".gif", L".png", L".tif"};
  for (int i = 0; i < QOR_ImageFormatCount; ++i) {
    EXPECT_STREQ(FindImageFormat(i)->mimeType, mimes[i]);
    EXPECT_STREQ(FindImageFormat(i)->extension, extensions[i]);
  }
  EXPECT_EQ(FindImageFormat(-1), nullptr);
  EXPECT_EQ(FindImageFormat(5), nullptr);
  // Filters count from 1, so filter 1 (All Files) and filter 2 both give BMP.
  const int written[] = {QOR_FormatBmp, QOR_FormatBmp, QOR_FormatJpeg, QOR_FormatGif, QOR_FormatPng, QOR_FormatTiff};
  for (int filter = 1; filter <= 6; ++filter)
    EXPECT_EQ(SaveFormatForFilter(filter), written[filter - 1]) << filter;
}

TEST(FileNames, FilterListIsDoubleTerminatedAndBounded) {
  wchar_t list[512];
  ASSERT_EQ(BuildFilterList(SaveFilterCount, list, 512), 0);
  std::wstring joined;
  int parts = 0;
  for (const wchar_t* p = list; *p; p += std::wcslen(p) + 1, ++parts) joined += std::wstring(p) + L"|";
  // Six filters, each a label followed by its pattern.
  EXPECT_EQ(parts, 12);
  EXPECT_EQ(joined.substr(0, 44), L"All Files (*.*)|*.*|BMP (*.BMP;*.RLE;*.DIB)|");
  EXPECT_NE(joined.find(L"TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|"), std::wstring::npos);
  EXPECT_EQ(joined.find(L"WMF"), std::wstring::npos);
  ASSERT_EQ(BuildFilterList(LoadFilterCount, list, 512), 0);
  EXPECT_STREQ(FilterPattern(2), L"*.BMP;*.RLE;*.DIB");
  EXPECT_STREQ(FilterPattern(9), L"*.ICO");
  // The first label and pattern with their terminators take 16 + 4 = 20 characters, leaving no
  // room for the rest; the list must come back empty, not cut short.
  wchar_t small[20];
  EXPECT_EQ(BuildFilterList(LoadFilterCount, small, 20), 1);
  EXPECT_EQ(small[0], L'\0');
}

TEST(FileNames, NamePartAndFolder) {
  EXPECT_STREQ(FileNamePart(L"C:\\a\\b\\pic.png"), L"pic.png");
  EXPECT_STREQ(FileNamePart(L"Z:/tmp/x.bmp"), L"x.bmp");
  EXPECT_STREQ(FileNamePart(L"C:pic.png"), L"pic.png");
  EXPECT_STREQ(FileNamePart(L"C:\\a\\"), L"");
  EXPECT_STREQ(FileNamePart(L"plain"), L"plain");
  wchar_t path[] = L"C:\\a\\b\\pic.png";
  EXPECT_EQ(CutToFolder(path), 0);
  EXPECT_STREQ(path, L"C:\\a\\b\\");
  wchar_t bare[] = L"pic.png";
  // With no separator there is no folder to keep, so the name stays whole.
  EXPECT_EQ(CutToFolder(bare), 1);
  EXPECT_STREQ(bare, L"pic.png");
}

}  // namespace
