// PNG files of the framework's own: signature, IHDR, pHYs when asked, the
// pixels as one zlib stream in IDAT chunks, IEND.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "image/png_deflate.h"
#include "qorlib.h"

namespace {

constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Readers take IDAT chunks of any size; a few hundred KiB keeps each CRC
// pass in the cache.
constexpr size_t IdatBytes = size_t{1} << 18;
constexpr int BytesPerPixel = 3;  // 8-bit RGB

void PutBigEndian(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

// Appends one chunk: length, type, data, CRC of type and data.
void PutChunk(std::vector<uint8_t>& png, const char (&type)[5], const uint8_t* data, size_t size) {
  const size_t start = png.size();
  png.resize(start + 12 + size);
  uint8_t* at = png.data() + start;
  PutBigEndian(at, static_cast<uint32_t>(size));
  std::memcpy(at + 4, type, 4);
  if (size) std::memcpy(at + 8, data, size);
  PutBigEndian(at + 8 + size, Crc32(0, at + 4, 4 + size));
}

void RowToRgb(const uint32_t* row, int width, uint8_t* rgb) {
  for (int x = 0; x < width; ++x) {
    const uint32_t p = row[x];
    rgb[0] = static_cast<uint8_t>(p >> 16);
    rgb[1] = static_cast<uint8_t>(p >> 8);
    rgb[2] = static_cast<uint8_t>(p);
    rgb += BytesPerPixel;
  }
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// One row under one of the five filters: its type byte, then the bytes.
// `above` is the unfiltered row above, zeros for the first.
void FilterRow(int type, const uint8_t* row, const uint8_t* above, size_t count, uint8_t* out) {
  out[0] = static_cast<uint8_t>(type);
  ++out;
  for (size_t i = 0; i < count; ++i) {
    const int a = i >= BytesPerPixel ? row[i - BytesPerPixel] : 0;
    const int b = above[i];
    const int c = i >= BytesPerPixel ? above[i - BytesPerPixel] : 0;
    int predicted = 0;
    switch (type) {
      case QOR_PngFilterSub: predicted = a; break;
      case QOR_PngFilterUp: predicted = b; break;
      case QOR_PngFilterAverage: predicted = (a + b) >> 1; break;
      case QOR_PngFilterPaeth: predicted = Paeth(a, b, c); break;
      default: break;
    }
    out[i] = static_cast<uint8_t>(row[i] - predicted);
  }
}

// The usual heuristic: the filter whose bytes, read as signed, sum smallest.
void FilterRowAdaptively(const uint8_t* row, const uint8_t* above, size_t count, uint8_t* out, uint8_t* trial) {
  uint64_t best = UINT64_MAX;
  for (int type = QOR_PngFilterNone; type <= QOR_PngFilterPaeth; ++type) {
    FilterRow(type, row, above, count, trial);
    uint64_t sum = 0;
    for (size_t i = 1; i <= count; ++i) sum += trial[i] < 128 ? trial[i] : 256 - trial[i];
    if (sum < best) {
      best = sum;
      std::memcpy(out, trial, count + 1);
    }
  }
}

// Rows [first, first + count) as the stream holds them: each its filter
// type byte, then its bytes. Any range can be made alone (the filters look
// at the row above, which is read again from the pixels).
void FillFilteredRows(const uint32_t* pixels, int width, size_t stride, QOR_PngFilter filter, int first, int count,
                      uint8_t* out) {
  const size_t rowBytes = size_t{BytesPerPixel} * static_cast<size_t>(width);
  if (filter == QOR_PngFilterNone) {
    for (int y = first; y < first + count; ++y, out += rowBytes + 1) {
      out[0] = QOR_PngFilterNone;
      RowToRgb(pixels + static_cast<size_t>(y) * stride, width, out + 1);
    }
    return;
  }
  std::vector<uint8_t> row(rowBytes), above(rowBytes, 0), trial(rowBytes + 1);
  if (first > 0) RowToRgb(pixels + static_cast<size_t>(first - 1) * stride, width, above.data());
  for (int y = first; y < first + count; ++y, out += rowBytes + 1) {
    RowToRgb(pixels + static_cast<size_t>(y) * stride, width, row.data());
    if (filter == QOR_PngFilterAdaptive)
      FilterRowAdaptively(row.data(), above.data(), rowBytes, out, trial.data());
    else
      FilterRow(filter, row.data(), above.data(), rowBytes, out);
    row.swap(above);
  }
}

}  // namespace

int QOR_EncodePng(const uint32_t* pixels, int width, int height, size_t stride, const QOR_PngSettings& settings,
                  std::vector<uint8_t>& png) {
  png.clear();
  if (!pixels || width < 1 || height < 1 || stride < static_cast<size_t>(width)) return 1;
  // IHDR's sizes are 31-bit; a row's bytes and the filtered image must be
  // countable here.
  if (int64_t{width} * BytesPerPixel + 1 > INT32_MAX / 2 ||
      (int64_t{width} * BytesPerPixel + 1) * height > int64_t{SIZE_MAX / 2})
    return 1;
  if (settings.filter < QOR_PngFilterNone || settings.filter > QOR_PngFilterAdaptive) return 1;
  std::vector<uint8_t> stream;
  const size_t rowBytes = size_t{BytesPerPixel} * static_cast<size_t>(width) + 1;
  try {
    const FillRows fill = [&](int first, int count, uint8_t* out) {
      FillFilteredRows(pixels, width, stride, settings.filter, first, count, out);
    };
    if (!DeflateRows(height, rowBytes, settings.level, fill, stream)) return 2;
    png.reserve(stream.size() + stream.size() / IdatBytes * 12 + 128);
    png.insert(png.end(), Signature, Signature + sizeof Signature);
    uint8_t header[13] = {};
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // colour type RGB; compression, filter method and interlace stay 0
    PutChunk(png, "IHDR", header, sizeof header);
    if (settings.pixelsPerMetre > 0) {
      uint8_t physical[9] = {};
      PutBigEndian(physical, settings.pixelsPerMetre);
      PutBigEndian(physical + 4, settings.pixelsPerMetre);
      physical[8] = 1;  // the unit is the metre
      PutChunk(png, "pHYs", physical, sizeof physical);
    }
    for (size_t at = 0; at < stream.size(); at += IdatBytes)
      PutChunk(png, "IDAT", stream.data() + at, std::min(IdatBytes, stream.size() - at));
    PutChunk(png, "IEND", nullptr, 0);
  } catch (const std::bad_alloc&) {
    png.clear();
    return 2;
  }
  return 0;
}

uint32_t QOR_PixelsPerMetre(double dotsPerInch) {
  // A metre is 1 / 0.0254 inches.
  const double perMetre = dotsPerInch / 0.0254 + 0.5;
  return perMetre >= 1 && perMetre < 4294967295.0 ? static_cast<uint32_t>(perMetre) : 0;
}
