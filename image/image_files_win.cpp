// Pictures between files and the current image, through GDI+.
#include "core/process_records_win.h"
#include "core/text_encodings_win.h"

#include <commdlg.h>
#include <shlwapi.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

#include "core/gdiplus_win.h"
#include "image/dib_win.h"
#include "image/image_block.h"
#include "image/image_files_win.h"
#include "image/image_slots_win.h"
#include "image/slot_table.h"
#include "image/top_bytes.h"
#include "qorlib.h"

// Moves pictures between disk files and the current image, with GDI+ decoding and encoding. A load
// opens the file, takes over its palette when the image has 8 bits, and draws it through the
// slot's memory device context. A save first copies the pixels into an EncoderSource chosen by
// depth and format, then encodes that into a temporary file which replaces the target. The ANSI
// entry points convert their path and join the wide ones. The dialogs leave the chosen filter and
// folder in shared variables, which the next dialog and Save as read.
static_assert(MAX_PATH == PathCapacity, "the framework's path buffers are the dialogs' and the loads'");

int LoadFilterIndex = 2;
int SaveFilterIndex = 2;
int JpegQuality = 100;

namespace {

using Gdiplus::Ok;

// Atomic because the main thread sets a mark that the worker takes back in LoadImageIntoCurrent.
std::atomic<bool> RestoreAfterLoad[ImageSlotCount];

// ANSI path to UTF-16; false when it does not fit the path buffer, so that a
// cut-off name never stands for another file.
bool AnsiPathToWide(const char* path, wchar_t (&out)[PathCapacity]) {
  out[0] = L'\0';
  if (!path) return false;
  // This call only measures. The count includes the terminator, so a path of 259 units gives 260
  // and just fits, while one of 260 units gives 261 and is refused.
  const int units = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (units <= 0 || units > PathCapacity) return false;
  return MultiByteToWideChar(CP_ACP, 0, path, -1, out, PathCapacity) == units;
}

// Copies a path into a buffer of PathCapacity characters; false when it does not fit.
bool CopyPath(const wchar_t* path, wchar_t* out) {
  // Emptied first, so a refused path leaves an empty string. ChooseFile ignores the result and
  // relies on this for its starting folder.
  out[0] = L'\0';
  if (!path) return false;
  const size_t length = std::wcslen(path);
  if (length >= PathCapacity) return false;
  std::wmemcpy(out, path, length + 1);
  return true;
}

struct StreamRelease {
  void operator()(IStream* stream) const { stream->Release(); }
};

// A picture opened by GDI+, or nothing: every status other than Ok means
// the file is not a usable picture. A picture decoded from memory keeps its
// stream, which GDI+ reads from for as long as the image lives.
struct Picture {
  std::unique_ptr<IStream, StreamRelease> stream;
  // GDI+ can hold the file open for as long as this object lives, so keep a Picture no longer than
  // the work on it.
  std::unique_ptr<Gdiplus::Image> image;
  int width = 0;
  int height = 0;
};

bool TakeSize(Picture& picture) {
  if (!picture.image || picture.image->GetLastStatus() != Ok) return false;
  const UINT w = picture.image->GetWidth();
  const UINT h = picture.image->GetHeight();
  if (picture.image->GetLastStatus() != Ok || w == 0 || h == 0 || w > INT_MAX || h > INT_MAX)
    return false;
  picture.width = static_cast<int>(w);
  picture.height = static_cast<int>(h);
  return true;
}

// The first bytes of a file, or all of it (up to what an int counts).
bool ReadFileBytes(const wchar_t* path, std::vector<uint8_t>& bytes, DWORD most) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart < INT_MAX;
  if (ok) {
    const DWORD wanted = static_cast<DWORD>(std::min<LONGLONG>(size.QuadPart, most));
    DWORD got = 0;
    try {
      bytes.resize(wanted);
      ok = ReadFile(file, bytes.data(), wanted, &got, nullptr) && got == wanted;
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  CloseHandle(file);
  return ok;
}

bool OpenPictureBytes(const uint8_t* data, size_t size, Picture& picture) {
  picture.stream.reset(SHCreateMemStream(data, static_cast<UINT>(size)));
  if (!picture.stream) return false;
  picture.image.reset(new Gdiplus::Image(picture.stream.get(), FALSE));
  return TakeSize(picture);
}

// The parts side by side, each top-left in a cell of the largest size.
bool JoinPictures(const std::vector<Picture>& parts, Picture& joined) {
  std::vector<QOR_PictureSize> sizes;
  for (const Picture& part : parts) sizes.push_back({part.width, part.height});
  QOR_SideBySide layout;
  if (QOR_LayOutSideBySide(sizes, layout) != 0) return false;
  auto bitmap = std::unique_ptr<Gdiplus::Bitmap>(new Gdiplus::Bitmap(layout.width, layout.height, PixelFormat32bppRGB));
  if (!bitmap || bitmap->GetLastStatus() != Ok) return false;
  {
    Gdiplus::Graphics graphics(bitmap.get());
    if (graphics.GetLastStatus() != Ok || graphics.Clear(Gdiplus::Color(255, 0, 0, 0)) != Ok) return false;
    for (size_t i = 0; i < parts.size(); ++i)
      if (graphics.DrawImage(parts[i].image.get(), static_cast<INT>(i) * layout.cellWidth, 0, parts[i].width,
                             parts[i].height) != Ok)
        return false;
  }
  joined = Picture{};
  joined.image = std::move(bitmap);
  return TakeSize(joined);
}

// A JPEG whose index names several images opens as them side by side; any
// other file (a broken index too) as GDI+ reads it.
bool OpenPicture(const wchar_t* path, Picture& picture) {
  if (!path || !path[0]) return false;
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(path, bytes, 3) && QOR_StartsAsJpeg(bytes.data(), bytes.size()) &&
      ReadFileBytes(path, bytes, INT_MAX)) {
    const QOR_MultiPictureIndex index = QOR_ReadMultiPictureIndex(bytes.data(), bytes.size());
    if (index.multiPicture) {
      std::vector<Picture> views(index.images.size());
      for (size_t i = 0; i < views.size(); ++i)
        if (!OpenPictureBytes(bytes.data() + index.images[i].offset, index.images[i].size, views[i])) return false;
      return JoinPictures(views, picture);
    }
  }
  picture.image.reset(new Gdiplus::Image(path, FALSE));
  return TakeSize(picture);
}

// One file as OpenPicture opens it, or several side by side.
bool OpenPictures(const wchar_t* const* paths, int count, Picture& picture) {
  if (!paths || count < 1) return false;
  if (count == 1) return OpenPicture(paths[0], picture);
  std::vector<Picture> views(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    if (!OpenPicture(paths[i], views[static_cast<size_t>(i)])) return false;
  return JoinPictures(views, picture);
}

// Up to 256 palette entries of the picture, alpha dropped; 0 without any.
int ReadPicturePalette(Gdiplus::Image& image, uint32_t (&colours)[256]) {
  const INT size = image.GetPaletteSize();
  // The first 8 bytes are the palette's Flags and Count, so a size of 8 or less holds no entry.
  if (image.GetLastStatus() != Ok || size <= 8) return 0;
  std::vector<uint8_t> block(static_cast<size_t>(size));
  auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(block.data());
  if (image.GetPalette(palette, size) != Ok) return 0;
  // Entries take 4 bytes each: a size of 1032 gives 1024 / 4 = 256. The smallest of this number,
  // 256 and the palette's own Count is used, so the loop stays inside both arrays.
  int count = (size - 8) / 4;
  if (count > 256) count = 256;
  if (static_cast<UINT>(count) > palette->Count) count = static_cast<int>(palette->Count);
  for (int i = 0; i < count; ++i) colours[i] = palette->Entries[i] & 0xFFFFFFu;
  return count;
}

// The current image as a GDI+ bitmap for an encoder. Owns what the bitmap's
// pixels live in, so it must outlive the save.
struct EncoderSource {
  std::unique_ptr<Gdiplus::Bitmap> bitmap;
  std::vector<uint32_t> block;
  HBITMAP dib = nullptr;
  EncoderSource() = default;
  EncoderSource(const EncoderSource&) = delete;
  EncoderSource& operator=(const EncoderSource&) = delete;
  ~EncoderSource() {
    // The bitmap goes first because its pixels may lie in the DIB section deleted next. The block
    // outlasts both, since members are destroyed after this body.
    bitmap.reset();
    if (dib) DeleteObject(dib);
  }
};

bool Make32BitSource(int width, int height, EncoderSource& source) {
  const int64_t words = int64_t{width} * height;
  // At 4 bytes a pixel this keeps the byte count, and with it the int stride 4 * width, within
  // INT_MAX. An image of 30000 x 30000 has 900,000,000 words, above the limit of 536,870,911, and
  // is refused.
  if (words > INT_MAX / 4) return false;
  try {
    source.block.resize(static_cast<size_t>(words));
  } catch (const std::bad_alloc&) {
    return false;
  }
  ReadImageBlock(source.block.data(), 0, 0, width, height);
  // This wrapper only points at the block and treats the fourth byte of a pixel as unused. The
  // 24-bit clone is what the encoder gets.
  Gdiplus::Bitmap wrapped(width, height, 4 * width, PixelFormat32bppRGB,
                          reinterpret_cast<BYTE*>(source.block.data()));
  if (wrapped.GetLastStatus() != Ok) return false;
  source.bitmap.reset(wrapped.Clone(0, 0, width, height, PixelFormat24bppRGB));
  return source.bitmap && source.bitmap->GetLastStatus() == Ok;
}

// An 8-bit DIB section with the given colour table, filled row by row, and a
// GDI+ bitmap over it.
template <typename FillRow>
bool MakeIndexedSource(int width, int height, const uint32_t (&colours)[256], FillRow fillRow,
                       EncoderSource& source) {
  auto info = std::make_unique<TopDownDibInfo>(DescribeTopDownDib(8, width, height, colours));
  info->header.biXPelsPerMeter = 2834;
  info->header.biYPelsPerMeter = 2834;
  if (int64_t{QOR_ImageStride8(width)} * height > INT_MAX) return false;
  void* bits = nullptr;
  source.dib = CreateTopDownDib(*info, &bits);
  if (!source.dib) return false;
  const int stride = QOR_ImageStride8(width);
  for (int j = 0; j < height; ++j) fillRow(static_cast<uint8_t*>(bits) + int64_t{j} * stride, j);
  // GDI+ objects come from its own allocator, which returns null when out of memory.
  source.bitmap.reset(new Gdiplus::Bitmap(info->get(), bits));
  if (!source.bitmap || source.bitmap->GetLastStatus() != Ok) return false;
  // The palette goes with the bitmap explicitly: not every GDI+ takes it from the DIB.
  std::vector<uint8_t> block(sizeof(Gdiplus::ColorPalette) + 256 * sizeof(Gdiplus::ARGB));
  auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(block.data());
  palette->Flags = 0;
  palette->Count = 256;
  for (int i = 0; i < 256; ++i) palette->Entries[i] = 0xFF000000u | colours[i];
  return source.bitmap->SetPalette(palette) == Ok;
}

bool Make8BitSource(int width, int height, EncoderSource& source) {
  uint32_t colours[256];
  // Fails with 2 when the current image is not an 8-bit one, so this source cannot be made from a
  // 32-bit image.
  if (GetCurrentPalette(colours) != 0) return false;
  return MakeIndexedSource(
      width, height, colours, [&](uint8_t* row, int j) { ReadImageBlock(row, 0, j, width, 1); },
      source);
}

// GIF holds indexed colour only, and Wine's GIF encoder writes an empty
// picture (and reports success) when handed 24-bit pixels. A 32-bit image
// therefore goes to it mapped onto the 6 x 6 x 6 colour cube, the colours that
// the GDI+ of Windows itself uses for this.
bool MakeCubeSource(int width, int height, EncoderSource& source) {
  // Entries 216 to 255 stay black and no pixel uses them: the highest index is 5 * 36 + 5 * 6 + 5
  // = 215.
  uint32_t colours[256] = {};
  for (int i = 0; i < 216; ++i)
    colours[i] = static_cast<uint32_t>((i / 36) * 0x33 << 16 | (i / 6 % 6) * 0x33 << 8 | (i % 6) * 0x33);
  std::vector<uint32_t> line;
  try {
    line.resize(static_cast<size_t>(width));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Rounds a channel to the nearest of the six levels, which lie 51 apart: 25 gives 50 / 51 = 0,
  // 26 gives 1, and 255 gives 280 / 51 = 5.
  auto level = [](uint32_t v) { return static_cast<int>((v & 255) + 25) / 51; };
  return MakeIndexedSource(
      width, height, colours,
      [&](uint8_t* row, int j) {
        ReadImageBlock(line.data(), 0, j, width, 1);
        for (int i = 0; i < width; ++i) {
          const uint32_t p = line[static_cast<size_t>(i)];
          // The index mirrors the table built above. Pixel 0x00FF8000 has levels 5, 3 and 0, so it
          // gets 5 * 36 + 3 * 6 = 198, and entry 198 is 0xFF9900.
          row[i] = static_cast<uint8_t>(level(p >> 16) * 36 + level(p >> 8) * 6 + level(p));
        }
      },
      source);
}

// Writes a temporary file beside the target and puts it in the target's
// place only once it is complete, so a failed save never costs the file that
// was there. `write` fills the temporary file, named by its full path.
template <typename Write>
bool SaveThroughTemporary(const wchar_t* target, Write write) {
  wchar_t full[PathCapacity];
  wchar_t* namePart = nullptr;
  const DWORD n = GetFullPathNameW(target, PathCapacity, full, &namePart);
  if (n == 0 || n >= PathCapacity || !namePart || !*namePart) return false;
  wchar_t folder[PathCapacity];
  std::wmemcpy(folder, full, static_cast<size_t>(namePart - full));
  folder[namePart - full] = L'\0';
  wchar_t temporary[PathCapacity];
  if (!GetTempFileNameW(folder, L"qor", 0, temporary)) return false;  // missing or read-only folder
  if (write(temporary) && MoveFileExW(temporary, full, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DeleteFileW(temporary);
  return false;
}

bool WriteWholeFile(const wchar_t* path, const std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size();) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - at, size_t{1} << 24));
    DWORD written = 0;
    ok = WriteFile(file, bytes.data() + at, piece, &written, nullptr) && written == piece;
    at += piece;
  }
  ok = CloseHandle(file) && ok;
  return ok;
}

// A 32-bit image as PNG, through the framework's own encoder (GDI+'s is
// several times slower). The pixels are read where they are when the size
// asked for lies inside the image, else through a block padded with black.
// A dpi above 0 goes into its pHYs chunk.
bool SaveAsPng(const wchar_t* target, int width, int height, double dpi) {
  const ImageSlot& s = ImageSlots[CurrentImage];
  GdiFlush();
  std::vector<uint32_t> block;
  const uint32_t* pixels = ImageBits[CurrentImage];
  size_t stride = static_cast<size_t>(s.width);
  if (!pixels || width > s.width || height > s.height) {
    if (int64_t{width} * height > INT_MAX / 4) return false;
    try {
      block.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
      return false;
    }
    ReadImageBlock(block.data(), 0, 0, width, height);
    pixels = block.data();
    stride = static_cast<size_t>(width);
  }
  std::vector<uint8_t> png;
  QOR_PngSettings settings;
  settings.pixelsPerMetre = QOR_PixelsPerMetre(dpi);
  if (QOR_EncodePng(pixels, width, height, stride, settings, png) != 0) return false;
  block = std::vector<uint32_t>{};
  return SaveThroughTemporary(target, [&](const wchar_t* temporary) { return WriteWholeFile(temporary, png); });
}

int ChooseFile(bool save, char* path, wchar_t* widePath) {
  // References to the shared settings: they are written only after the user has confirmed, so a
  // cancelled dialog changes neither the folder nor the filter.
  DirectoryPath& directory = save ? SaveDirectory : OpenDirectory;
  int& filterIndex = save ? SaveFilterIndex : LoadFilterIndex;
  wchar_t initialFolder[PathCapacity];
  CopyPath(directory.wide, initialFolder);
  wchar_t file[PathCapacity];
  CopyPath(save ? L"noname" : FilterPattern(filterIndex), file);
  wchar_t filters[512];
  BuildFilterList(save ? SaveFilterCount : LoadFilterCount, filters, 512);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = filters;
  dialog.nFilterIndex = static_cast<DWORD>(filterIndex);
  // The buffer serves both ways: it holds the name shown at the start and receives the chosen
  // path.
  dialog.lpstrFile = file;
  dialog.nMaxFile = PathCapacity;
  dialog.lpstrInitialDir = initialFolder;
  dialog.lpstrTitle = save ? L"Save as" : L"Load image file";
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return 1;

  if (path) WideToAnsi(file, path, PathCapacity);
  if (widePath) CopyPath(file, widePath);
  filterIndex = static_cast<int>(dialog.nFilterIndex);
  wchar_t folder[PathCapacity];
  const DWORD n = GetFullPathNameW(file, PathCapacity, folder, nullptr);
  // The folder is remembered only when the full path fits and can be cut. Otherwise the earlier
  // one stays, and the choice still counts as made.
  if (n > 0 && n < PathCapacity && CutToFolder(folder) == 0) {
    CopyPath(folder, directory.wide);
    WideToAnsi(directory.wide, directory.ansi, PathCapacity);
  }
  return 0;
}

}  // namespace

bool FindEncoder(const wchar_t* mimeType, CLSID* encoder) {
  UINT count = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Ok || count == 0 || size == 0) return false;
  // The size is in bytes and covers the strings behind the array too. The MimeType pointers lead
  // into this buffer, so the identifier is copied out before it goes.
  std::vector<uint8_t> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, size, codecs) != Ok) return false;
  for (UINT i = 0; i < count; ++i)
    if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, mimeType) == 0) {
      *encoder = codecs[i].Clsid;
      return true;
    }
  return false;
}

int QOR_ReadPictureSizeW(const wchar_t* path, int* width, int* height) {
  return QOR_ReadPicturesSizeW(&path, 1, width, height);
}

int QOR_ReadPicturesSizeW(const wchar_t* const* paths, int count, int* width, int* height) {
  Picture picture;
  if (!OpenPictures(paths, count, picture)) return 1;
  *width = picture.width;
  *height = picture.height;
  return 0;
}

int QOR_LoadImageW(const wchar_t* path, int x, int y) { return QOR_LoadImagesW(&path, 1, x, y); }

namespace {

// Draws an opened picture into the current image with its top-left corner
// at (x, y): 0, or 1 when GDI+ could not.
int DrawIntoCurrent(Picture& picture, int x, int y) {
  const ImageSlot& s = ImageSlots[CurrentImage];
  if (s.bits == 8) {
    uint32_t colours[256];
    const int entries = ReadPicturePalette(*picture.image, colours);
    if (entries > 0) SetCurrentPalette(colours, entries);
  }
  Gdiplus::Status drawn;
  {
    Gdiplus::Graphics graphics(SlotMemoryDC(static_cast<int>(CurrentImage)));
    if (graphics.GetLastStatus() != Ok) return 1;
    drawn = graphics.DrawImage(picture.image.get(), x, y, picture.width, picture.height);
    graphics.Flush(Gdiplus::FlushIntentionSync);
  }
  GdiFlush();
  if (s.bits == 32 && ImageBits[CurrentImage])
    ClearTopBytes(ImageBits[CurrentImage], s.width, s.height, x, y, picture.width, picture.height);
  return drawn == Ok ? 0 : 1;
}

}  // namespace

int QOR_LoadImagesW(const wchar_t* const* paths, int count, int x, int y) {
  if (!IsImage(CurrentImage)) return 2;
  Picture picture;
  if (!OpenPictures(paths, count, picture)) return 1;
  return DrawIntoCurrent(picture, x, y);
}

int QOR_LoadWindowlessPicturesW(int slot, const wchar_t* const* paths, int count) {
  Picture picture;
  if (!OpenPictures(paths, count, picture)) return 1;
  if (const int made = QOR_CreateWindowlessImage(slot, picture.width, picture.height); made != 0) return made;
  if (DrawIntoCurrent(picture, 0, 0) == 0) return 0;
  QOR_DestroyWindowlessImage(slot);
  return 1;
}

int QOR_SaveImageW(int format, const wchar_t* path, int width, int height) {
  return QOR_SaveImageAtW(format, path, width, height, 0);
}

int QOR_SaveImageAtW(int format, const wchar_t* path, int width, int height, double dpi) {
  if (!IsImage(CurrentImage)) return 3;
  if (width <= 0 || height <= 0) return 2;
  const ImageFormatInfo* info = FindImageFormat(format);
  if (!info) return 1;
  wchar_t target[PathCapacity];
  if (!CopyPath(path, target) || !target[0]) return 1;
  if (AppendExtension(target, PathCapacity, info->extension) != 0) return 1;
  if (format == QOR_FormatPng && ImageSlots[CurrentImage].bits == 32) return SaveAsPng(target, width, height, dpi) ? 0 : 1;

  CLSID encoder;
  if (!FindEncoder(info->mimeType, &encoder)) return 1;
  EncoderSource source;
  const bool made = ImageSlots[CurrentImage].bits == 8 ? Make8BitSource(width, height, source)
                    : format == QOR_FormatGif                ? MakeCubeSource(width, height, source)
                                                         : Make32BitSource(width, height, source);
  if (!made) return 1;
  if (dpi > 0 && source.bitmap->SetResolution(static_cast<Gdiplus::REAL>(dpi), static_cast<Gdiplus::REAL>(dpi)) != Ok)
    return 1;
  ULONG quality = static_cast<ULONG>(JpegQuality);
  Gdiplus::EncoderParameters parameters;
  parameters.Count = 1;
  parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters.Parameter[0].NumberOfValues = 1;
  parameters.Parameter[0].Value = &quality;
  const bool saved = SaveThroughTemporary(target, [&](const wchar_t* temporary) {
    return source.bitmap->Save(temporary, &encoder, format == QOR_FormatJpeg ? &parameters : nullptr) == Ok;
  });
  return saved ? 0 : 1;
}

int QOR_LoadImage(const char* path, int x, int y) {
  if (!IsImage(CurrentImage)) return 2;
  wchar_t wide[PathCapacity];
  if (!AnsiPathToWide(path, wide)) return 1;
  return QOR_LoadImageW(wide, x, y);
}

int QOR_SaveImage(int format, const char* path, int width, int height) {
  if (!IsImage(CurrentImage)) return 3;
  if (width <= 0 || height <= 0) return 2;
  wchar_t wide[PathCapacity];
  if (!AnsiPathToWide(path, wide)) return 1;
  return QOR_SaveImageW(format, wide, width, height);
}

void MarkRestoreAfterLoad(int slot, bool marked) {
  if (slot >= 0 && slot < ImageSlotCount) RestoreAfterLoad[slot].store(marked);
}

int LoadImageIntoCurrent(const wchar_t* const* paths, int count, int x, int y) {
  const int slot = CurrentImage;  // the request selected it
  const int result = QOR_LoadImagesW(paths, count, x, y);
  if (IsImage(slot) && RestoreAfterLoad[slot].exchange(false)) RestoreImageSelection();
  return result;
}

int ChooseLoadFile(char* path, wchar_t* widePath) { return ChooseFile(false, path, widePath); }
int ChooseSaveFile(char* path, wchar_t* widePath) { return ChooseFile(true, path, widePath); }

int SaveCurrentImageToChosen(const wchar_t* widePath) {
  if (!IsImage(CurrentImage)) return 3;  // closed while the dialog was open
  const int format = SaveFormatForFilter(SaveFilterIndex);
  const int kept = JpegQuality;
  if (format == QOR_FormatJpeg) JpegQuality = 100;
  const ImageSlot& s = ImageSlots[CurrentImage];
  const int result = QOR_SaveImageW(format, widePath, s.width, s.height) == 0 ? 0 : 1;
  JpegQuality = kept;
  return result;
}
