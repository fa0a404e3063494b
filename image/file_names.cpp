/*
 * Answers questions about image formats, dialog filters and paths from two constant tables and the
 * caller's strings. Formats are looked up by zero-based index, filters by one-based index. The
 * path helpers return pointers into the caller's string or edit it in place.
 */
#include "image/file_names.h"

#include <cwchar>
#include <initializer_list>

namespace {

// FindImageFormat indexes this by format number, so the row order is part of the meaning.
constexpr ImageFormatInfo Formats[QOR_ImageFormatCount] = {
    {"BMP", L"image/bmp", L".bmp"},   {"JPEG", L"image/jpeg", L".jpg"},
    {"GIF", L"image/gif", L".gif"},   {"PNG", L"image/png", L".png"},
    {"TIFF", L"image/tiff", L".tif"},
};

wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/' || c == L':'; }

}  // namespace

const wchar_t* QOR_ImageFormatExtension(int format) {
  const ImageFormatInfo* info = FindImageFormat(format);
  return info ? info->extension : nullptr;
}

// SaveFormatForFilter counts these rows from 1, and shorter lists take them from the front, so
// order matters.
const FileFilter FileFilters[LoadFilterCount] = {
    {L"All Files (*.*)", L"*.*"},
    {L"BMP (*.BMP;*.RLE;*.DIB)", L"*.BMP;*.RLE;*.DIB"},
    {L"JPEG (*.JPG;*.JPEG;*.JPE)", L"*.JPG;*.JPEG;*.JPE"},
    {L"CompuServe GIF (*.GIF)", L"*.GIF"},
    {L"PNG (*.PNG)", L"*.PNG"},
    {L"TIFF (*.TIF;*.TIFF)", L"*.TIF;*.TIFF"},
    {L"WMF (*.WMF)", L"*.WMF"},
    {L"EMF (*.EMF)", L"*.EMF"},
    {L"ICO (*.ICO)", L"*.ICO"},
};

const ImageFormatInfo* FindImageFormat(int format) {
  return format >= 0 && format < QOR_ImageFormatCount ? &Formats[format] : nullptr;
}

int AppendExtension(wchar_t* name, int capacity, const wchar_t* extension) {
  const size_t length = std::wcslen(name);
  const size_t extLength = std::wcslen(extension);
  if (length >= 4) {
    wchar_t tail[5];
    for (int i = 0; i < 4; ++i) tail[i] = LowerAscii(name[length - 4 + i]);
    tail[4] = L'\0';
    // Only the name is lower-cased, so `extension` must be lower case: PHOTO.JPG already counts as
    // having .jpg.
    if (std::wcsstr(tail, extension)) return 0;
  }
  // Equality fails too, as the terminator needs a place: 5 + 4 characters need a capacity of 10.
  if (capacity <= 0 || length + extLength >= static_cast<size_t>(capacity)) return 1;
  std::wmemcpy(name + length, extension, extLength + 1);
  return 0;
}

int SaveFormatForFilter(int filterIndex) {
  switch (filterIndex) {
    case 3: return QOR_FormatJpeg;
    case 4: return QOR_FormatGif;
    case 5: return QOR_FormatPng;
    case 6: return QOR_FormatTiff;
    default: return QOR_FormatBmp;  // 1 All Files, 2 BMP
  }
}

int BuildFilterList(int count, wchar_t* out, int capacity) {
  if (capacity < 2) return 1;
  int used = 0;
  for (int i = 0; i < count && i < LoadFilterCount; ++i) {
    for (const wchar_t* part : {FileFilters[i].description, FileFilters[i].pattern}) {
      const int n = static_cast<int>(std::wcslen(part)) + 1;
      // The extra 1 reserves room for the list's final terminator.
      if (used + n + 1 > capacity) {
        out[0] = out[1] = L'\0';
        return 1;
      }
      std::wmemcpy(out + used, part, static_cast<size_t>(n));
      used += n;
    }
  }
  out[used] = L'\0';
  if (used == 0) out[1] = L'\0';
  return 0;
}

const wchar_t* FilterPattern(int filterIndex) {
  if (filterIndex < 1 || filterIndex > LoadFilterCount) filterIndex = 1;
  return FileFilters[filterIndex - 1].pattern;
}

const wchar_t* FileNamePart(const wchar_t* path) {
  const wchar_t* name = path;
  for (const wchar_t* p = path; *p; ++p)
    if (IsSeparator(*p)) name = p + 1;
  return name;
}

int CutToFolder(wchar_t* path) {
  wchar_t* name = const_cast<wchar_t*>(FileNamePart(path));
  // Equal only when no separator was found, since even a leading one moves `name` to path + 1.
  if (name == path) return 1;
  *name = L'\0';
  return 0;
}
