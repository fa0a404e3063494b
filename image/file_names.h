// File names, formats and dialog filters of image file load and save.
// Platform-free: names are UTF-16 on Windows, wide strings wherever built.
#pragma once

#include <cstdint>

#include "qorlib.h"

constexpr int PathCapacity = 260;  // characters of a path, terminator included

struct ImageFormatInfo {
  const char* name;
  const wchar_t* mimeType;   // the GDI+ encoder's MIME type
  const wchar_t* extension;  // with its dot, four characters
};
// The format of an index 0..4, or null.
const ImageFormatInfo* FindImageFormat(int format);

// Appends the extension unless the last four characters of the name, lower-
// cased, contain it. The buffer holds `capacity` characters; a name that
// cannot take the extension is left alone and 1 is returned, else 0.
int AppendExtension(wchar_t* name, int capacity, const wchar_t* extension);

// The format that Save as writes for a filter index of the save dialog
// (1-based): All Files and BMP write BMP; an unknown index also writes BMP.
int SaveFormatForFilter(int filterIndex);

struct FileFilter {
  const wchar_t* description;
  const wchar_t* pattern;
};
constexpr int LoadFilterCount = 9;  // the open dialog offers them all
constexpr int SaveFilterCount = 6;  // the save dialog offers the first six
extern const FileFilter FileFilters[LoadFilterCount];

// Writes the first `count` filters as a dialog filter list (description and
// pattern, each terminated, the list ending in an extra terminator). Returns
// 0, or 1 when the buffer is too small (it then holds an empty list).
int BuildFilterList(int count, wchar_t* out, int capacity);
// The pattern of a 1-based filter index, the first one for an index outside.
const wchar_t* FilterPattern(int filterIndex);

// The file-name part of a path: what follows its last backslash, slash or
// drive colon. Empty when the path ends in a separator.
const wchar_t* FileNamePart(const wchar_t* path);
// Cuts a path after its last folder separator, keeping the separator.
// Returns 0, or 1 when the path holds no separator (it is then left alone).
int CutToFolder(wchar_t* path);
