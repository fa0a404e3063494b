// Picture files for the Win32 tests, written and read back through GDI+ on
// its own, so that checks never go through the code under test.
#pragma once

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "core/gdiplus_win.h"
#include "core/tests/framework_fixture.h"

namespace picture_fixture {

// Makes and inspects the files that the Win32 tests need: pictures encoded and decoded by GDI+,
// raw bytes, temporary folders, a palette BMP built byte by byte and a shell drop block.
// WritePicture finds its encoder through EncoderFor, and RemoveTree walks what FolderEntries
// lists. GDI+ must be running before a picture is written or read. Folder paths carry their
// closing backslash throughout, because names are simply appended to them.
inline bool EncoderFor(const wchar_t* mime, CLSID* clsid) {
  UINT count = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  // The size is in bytes and exceeds count structures, since the strings that MimeType and its
  // neighbours point to lie in the same buffer. The class id is therefore copied out before the
  // buffer goes.
  std::vector<uint8_t> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, codecs);
  for (UINT i = 0; i < count; ++i)
    if (std::wcscmp(codecs[i].MimeType, mime) == 0) {
      *clsid = codecs[i].Clsid;
      return true;
    }
  return false;
}

// Writes a w x h picture of 0x00RRGGBB pixels with the encoder of `mime`.
inline bool WritePicture(const std::wstring& path, int w, int h,
                         const std::function<uint32_t(int, int)>& pixel,
                         const wchar_t* mime = L"image/png") {
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = pixel(x, y);
  // The bitmap uses this memory without copying it, so the vector must outlive it; being declared
  // first, it is destroyed last.
  Gdiplus::Bitmap bitmap(w, h, 4 * w, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(pixels.data()));
  CLSID clsid;
  // The order matters: the class id is uninitialised until EncoderFor succeeds, and && keeps Save
  // from using it before.
  return EncoderFor(mime, &clsid) && bitmap.Save(path.c_str(), &clsid, nullptr) == Gdiplus::Ok;
}

// Reads a picture back as 0x00RRGGBB pixels; false when GDI+ cannot.
inline bool ReadPicture(const std::wstring& path, int& w, int& h, std::vector<uint32_t>& pixels) {
  Gdiplus::Bitmap bitmap(path.c_str(), FALSE);
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
  w = static_cast<int>(bitmap.GetWidth());
  h = static_cast<int>(bitmap.GetHeight());
  Gdiplus::Rect all(0, 0, w, h);
  Gdiplus::BitmapData data;
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) != Gdiplus::Ok)
    return false;
  pixels.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Stride counts bytes and may be negative for a bottom-up bitmap, hence the byte pointer and
    // the signed product.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) +
                                                        static_cast<ptrdiff_t>(y) * data.Stride);
    // The fourth byte of this format is unused and may hold anything, so it is cleared before
    // pixels are compared.
    for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = row[x] & 0xFFFFFFu;
  }
  bitmap.UnlockBits(&data);
  return true;
}

inline std::vector<uint8_t> ReadBytes(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  FILE* f = _wfopen(path.c_str(), L"rb");
  // A file that cannot be opened gives the same empty vector as an empty file.
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

inline bool WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed after a short write too, and a failure while
  // flushing also counts.
  return std::fclose(f) == 0 && ok;
}

inline bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names of the files in a folder (not . and ..).
inline std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((folder + L"*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already delivered one entry, so the body runs before the first
  // FindNextFileW.
  do {
    if (std::wcscmp(found.cFileName, L".") && std::wcscmp(found.cFileName, L".."))
      names.push_back(found.cFileName);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

inline void RemoveTree(const std::wstring& folder) {
  // The names are collected and the search handle closed before anything is deleted; an open
  // search could keep the folder from being removed.
  for (const std::wstring& name : FolderEntries(folder)) {
    const std::wstring path = folder + name;
    if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveTree(path + L"\\");
    } else {
      // DeleteFileW refuses read-only files, so the attributes are reset first.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
  }
  RemoveDirectoryW(folder.c_str());
}

// A fresh folder under the temporary folder, ending in a backslash.
inline std::wstring MakeTestFolder(const wchar_t* tag) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  wchar_t folder[MAX_PATH];
  swprintf(folder, MAX_PATH, L"%lsqor_%ls_%lu_%lu\\", temp, tag, GetCurrentProcessId(), GetTickCount());
  CreateDirectoryW(folder, nullptr);
  return folder;
}

// A 4-bit BMP with 16 palette entries: pixel (x, y) has index (x + 3y) % 16.
inline std::vector<uint8_t> SixteenColourBmp(int w, int h, const uint32_t (&palette)[16]) {
  // BMP rows are padded to whole 32-bit units: 5 pixels take 20 bits and 4 bytes, 9 pixels take 36
  // bits and 8 bytes.
  const int stride = ((w * 4 + 31) / 32) * 4;
  // File header, info header and palette put the first pixel byte at 118.
  const uint32_t offset = 14 + 40 + 16 * 4;
  const uint32_t size = offset + static_cast<uint32_t>(stride * h);
  std::vector<uint8_t> b(size, 0);
  auto put16 = [&](size_t at, uint32_t v) { b[at] = v & 255; b[at + 1] = (v >> 8) & 255; };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, offset);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));  // bottom-up
  put16(26, 1);
  put16(28, 4);
  put32(46, 16);
  // Written low byte first, 0x00RRGGBB becomes blue, green, red, zero, the order of a BMP palette
  // entry.
  for (int i = 0; i < 16; ++i) put32(54 + 4 * static_cast<size_t>(i), palette[i]);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int index = (x + 3 * y) % 16;
      // Rows are stored from the bottom. With w = 5 and h = 2 the stride is 4, so pixel (3, 0) is
      // in byte 118 + 4 + 1 = 123.
      uint8_t& byte = b[offset + static_cast<size_t>((h - 1 - y) * stride + x / 2)];
      // An even x takes the high half of the byte, an odd x the low half. Or-ing is enough because
      // the buffer starts at zero and each half is written once.
      byte = static_cast<uint8_t>(x % 2 ? (byte | index) : (byte | index << 4));
    }
  return b;
}

// The block the shell hands over on a drop: a DROPFILES header followed by
// the UTF-16 names, each terminated, and one more terminator.
inline HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  // The count starts at 1 for the closing terminator: names of 4 and 5 characters need 1 + 5 + 6 =
  // 12.
  size_t chars = 1;
  for (const std::wstring& p : paths) chars += p.size() + 1;
  // GHND clears the block, so the last terminator and the header fields not set below are already
  // zero. It is also movable, so it must be locked before use.
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  auto* out = reinterpret_cast<wchar_t*>(header + 1);
  for (const std::wstring& p : paths) {
    std::wmemcpy(out, p.c_str(), p.size() + 1);
    out += p.size() + 1;
  }
  GlobalUnlock(block);
  return static_cast<HDROP>(block);
}

}  // namespace picture_fixture

