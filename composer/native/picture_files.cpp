#include "composer/native/picture_files.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <jpeglib.h>

#include "qorlib.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string ErrnoText() { return std::strerror(errno); }

// The largest picture read: what the composer's 32-bit source image can be.
constexpr int64_t MaxPixels = (int64_t{1} << 30) / 4;

// A header may declare far more pixels than its file holds, and what is
// sized for them is allocated (and zeroed) before any data is read. So a
// file must be at least as large as its data could be at the smallest:
// deflate packs at most 1032 bytes into one (a 258-byte match in two bits),
// and a PNG pixel takes at least 1 bit (grey or palette), 16 (16-bit grey)
// or 24 (colour) of its rows; every 8 x 8 block of each JPEG component takes
// at least one bit of its scans. A smaller file is cut off or made up.
constexpr uint64_t DeflateMostPerByte = 1032;

bool PngDataFits(const png_image& image, uint64_t fileBytes) {
  const uint32_t f = image.format;  // the file's own, before a format is asked for
  const bool wide = f & PNG_FORMAT_FLAG_LINEAR;
  const uint64_t bits = (f & PNG_FORMAT_FLAG_COLORMAP) ? 1
                        : (f & PNG_FORMAT_FLAG_COLOR) ? (wide ? 48 : 24)
                                                      : (wide ? 16 : 1);
  // Both factors were checked against MaxPixels: no wrap.
  return uint64_t{image.width} * image.height * bits / 8 <= fileBytes * DeflateMostPerByte;
}

bool JpegDataFits(const jpeg_decompress_struct& info, uint64_t fileBytes) {
  uint64_t blocks = 0;
  for (int c = 0; c < info.num_components; ++c)
    blocks += uint64_t{info.comp_info[c].width_in_blocks} * info.comp_info[c].height_in_blocks;
  return blocks <= 8 * fileBytes;
}

// Over black only the colour's share c * a / 255 remains, and the 127 rounds it to nearest: c 101
// at a 128 gives 13055 / 255 = 51. At a 255 the colour is unchanged.
uint32_t OverBlack(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
  auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
  return scale(r) << 16 | scale(g) << 8 | scale(b);
}

std::string ReadPng(const std::string& path, uint64_t fileBytes, PicturePixels& picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return "not a picture";
  if (int64_t{image.width} * image.height > MaxPixels) {
    png_image_free(&image);
    return "too large to load";
  }
  if (!PngDataFits(image, fileBytes)) {
    png_image_free(&image);
    return "not a picture";
  }
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> bgra;
  try {
    bgra.resize(PNG_IMAGE_SIZE(image));
    picture.pixels.resize(static_cast<size_t>(image.width) * image.height);
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    return "too large to load";
  }
  if (!png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr)) {
    picture = PicturePixels{};  // a picture cut off or damaged gives nothing
    return "not a picture";
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = OverBlack(bgra[4 * i], bgra[4 * i + 1], bgra[4 * i + 2], bgra[4 * i + 3]);
  return "";
}

// The manager must stay the first member: JpegFailed gets only its address and casts that to the
// whole struct.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

// libjpeg requires that error_exit never returns, and its default handler ends the process.
[[noreturn]] void JpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->escape, 1); }

// No C++ object lives between the setjmp and libjpeg's calls, so the jump
// skips no destructor.
bool DecodeJpeg(const uint8_t* bytes, size_t size, jpeg_decompress_struct& info, JpegError& error,
                PicturePixels& picture) {
  if (setjmp(error.escape)) return false;
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // Unscaled, the output is the image's size; a progressive file's
  // coefficients are sized for it as decompression starts.
  if (int64_t{info.image_width} * info.image_height > MaxPixels || !JpegDataFits(info, size)) return false;
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(picture.pixels.data() + static_cast<size_t>(info.output_scanline) * picture.width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  for (uint32_t& p : picture.pixels) p &= 0xFFFFFFu;  // little-endian B, G, R, X
  return true;
}

std::string DecodeJpegBytes(const uint8_t* bytes, size_t size, PicturePixels& picture) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFailed;
  error.manager.output_message = [](j_common_ptr) {};  // warnings stay quiet
  jpeg_create_decompress(&info);
  bool ok = false;
  try {
    ok = DecodeJpeg(bytes, size, info, error, picture);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  jpeg_destroy_decompress(&info);
  if (!ok) picture = PicturePixels{};
  return ok ? "" : "not a picture";
}

// Several pictures as one, side by side in cells of the largest size.
std::string JoinPictures(const std::vector<PicturePixels>& parts, PicturePixels& joined) {
  std::vector<QOR_PictureSize> sizes;
  for (const PicturePixels& p : parts) sizes.push_back({p.width, p.height});
  QOR_SideBySide layout;
  if (QOR_LayOutSideBySide(sizes, layout) != 0) return "too large to load";
  try {
    joined.pixels.assign(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height), 0);
  } catch (const std::bad_alloc&) {
    return "too large to load";
  }
  joined.width = layout.width;
  joined.height = layout.height;
  for (size_t i = 0; i < parts.size(); ++i)
    QOR_PlaceInCell(layout, static_cast<int>(i), parts[i].pixels.data(), sizes[i], joined.pixels.data());
  return "";
}

// A JPEG file, or a multi-picture file's images side by side.
std::string ReadJpeg(std::FILE* file, PicturePixels& picture) {
  std::vector<uint8_t> bytes;
  uint8_t chunk[1 << 16];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  if (std::ferror(file)) return "cannot read: " + ErrnoText();
  const QOR_MultiPictureIndex index = QOR_ReadMultiPictureIndex(bytes.data(), bytes.size());
  if (!index.multiPicture) return DecodeJpegBytes(bytes.data(), bytes.size(), picture);
  std::vector<PicturePixels> views(index.images.size());
  for (size_t i = 0; i < views.size(); ++i)
    if (std::string why = DecodeJpegBytes(bytes.data() + index.images[i].offset, index.images[i].size, views[i]);
        !why.empty())
      return why;
  return JoinPictures(views, picture);
}

// Kept from file to file: a batch writes many outputs of one size.
std::vector<uint8_t> PngBytes;

bool WriteAll(std::FILE* file, const std::vector<uint8_t>& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// libpng's classic reader, which keeps 16-bit samples (the simplified one
// gives them only as linear light); no C++ object is made between the
// setjmp and its calls.
bool ReadGreyRows(png_structp png, png_infop info, std::FILE* file, uint64_t fileBytes, GreyPicture& grey,
                  std::vector<uint8_t>& bytes, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (int64_t{width} * height > MaxPixels) return false;
  // As for pictures: a file too small for the data its header declares is
  // refused before anything is sized for it.
  const uint64_t bits = uint64_t{png_get_bit_depth(png, info)} * png_get_channels(png, info);
  if (uint64_t{width} * height * bits / 8 > fileBytes * DeflateMostPerByte) return false;
  png_set_expand(png);  // palettes and low bit depths to 8 bits
  png_set_strip_alpha(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const int channels = png_get_channels(png, info), wide = png_get_bit_depth(png, info) == 16 ? 2 : 1;
  bytes.resize(rowBytes * height);
  grey.levels.resize(static_cast<size_t>(width) * height);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = bytes.data() + y * rowBytes;
  png_read_image(png, rows.data());
  for (png_uint_32 y = 0; y < height; ++y)
    for (png_uint_32 x = 0; x < width; ++x) {
      const uint8_t* p = rows[y] + static_cast<size_t>(x) * channels * wide;
      auto sample = [&](int c) { return wide == 2 ? p[2 * c] << 8 | p[2 * c + 1] : p[c] * 257; };
      // Colour counts by its luma, at 8 bits as the Windows build reads it.
      const uint32_t level = channels < 3 ? sample(0)
                             : wide == 1  ? GreyLevel(uint32_t{p[0]} << 16 | p[1] << 8 | p[2])
                                          : (19595u * sample(0) + 38470u * sample(1) + 7471u * sample(2) + 32768) >> 16;
      grey.levels[static_cast<size_t>(y) * width + x] = static_cast<uint16_t>(level);
    }
  grey.width = static_cast<int>(width);
  grey.height = static_cast<int>(height);
  return true;
}

std::string ReadGreyPng(const std::string& path, GreyPicture& grey) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return "cannot read: " + ErrnoText();
  // Quiet: the caller tells why.
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  if (!png) return "too large to load";
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> bytes;
  std::vector<png_bytep> rows;
  bool ok = false;
  try {
    struct stat status;
    ok = info && fstat(fileno(file.get()), &status) == 0 &&
         ReadGreyRows(png, info, file.get(), static_cast<uint64_t>(status.st_size), grey, bytes, rows);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) grey = GreyPicture{};
  return ok ? "" : "not a picture";
}

}  // namespace

std::string ReadGreyPicture(const std::string& path, GreyPicture& grey) {
  grey = GreyPicture{};
  {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return "cannot read: " + ErrnoText();
    unsigned char head[8] = {};
    if (std::fread(head, 1, sizeof head, file.get()) == 8 && png_sig_cmp(head, 0, 8) == 0) return ReadGreyPng(path, grey);
  }
  PicturePixels picture;
  if (std::string why = ReadPicture(path, picture); !why.empty()) return why;
  return GreyFromColour(picture.pixels.data(), picture.width, picture.height, grey) ? "" : "too large to load";
}

std::string ReadJoinedPictures(const std::vector<std::string>& paths, PicturePixels& picture) {
  picture = PicturePixels{};
  if (paths.size() == 1) return ReadPicture(paths[0], picture);
  std::vector<PicturePixels> views(paths.size());
  for (size_t i = 0; i < paths.size(); ++i)
    if (std::string why = ReadPicture(paths[i], views[i]); !why.empty()) return paths[i] + ": " + why;
  return JoinPictures(views, picture);
}

std::string ReadPicture(const std::string& path, PicturePixels& picture) {
  picture = PicturePixels{};
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return "cannot read: " + ErrnoText();
  unsigned char head[8] = {};
  const size_t got = std::fread(head, 1, sizeof head, file.get());
  if (got == 8 && png_sig_cmp(head, 0, 8) == 0) {
    struct stat status;
    if (fstat(fileno(file.get()), &status) != 0) return "cannot read: " + ErrnoText();
    file.reset();
    // Only a plain file's size is known before it is read.
    const uint64_t fileBytes =
        S_ISREG(status.st_mode) ? static_cast<uint64_t>(status.st_size) : UINT64_MAX / DeflateMostPerByte;
    return ReadPng(path, fileBytes, picture);
  }
  if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
    std::rewind(file.get());
    return ReadJpeg(file.get(), picture);
  }
  return "not a picture";
}

std::string WritePng(const std::string& path, const uint32_t* pixels, int width, int height, uint32_t pixelsPerMetre) {
  QOR_PngSettings settings;
  settings.pixelsPerMetre = pixelsPerMetre;
  switch (QOR_EncodePng(pixels, width, height, static_cast<size_t>(width), settings, PngBytes)) {
    case 0: break;
    case 1: return "too large for a PNG file";
    default: return "not enough memory for the PNG file";
  }
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = folder + "." + name + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return ErrnoText();
  // mkstemp makes the file private; the result gets what a new file gets.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  File file(fdopen(fd, "wb"));
  if (!file) {
    const std::string why = ErrnoText();
    close(fd);
    unlink(temporary.c_str());
    return why;
  }
  errno = 0;
  bool ok = WriteAll(file.get(), PngBytes);
  ok = ok && std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
  std::string why = ok ? "" : (errno ? ErrnoText() : std::string("the file could not be written"));
  if (std::fclose(file.release()) != 0 && ok) {
    ok = false;
    why = ErrnoText();
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    why = ErrnoText();
  }
  if (!ok) unlink(temporary.c_str());
  return why;
}
