#include "composer/native/native_render_files.h"

#include <sys/stat.h>

#include <cstdio>

#include "composer/composer_state.h"
#include "composer/native/picture_files.h"
#include "qorlib.h"

namespace {

PicturePixels Source;

std::string LoadSource(const std::vector<std::string>& paths) {
  if (std::string why = ReadJoinedPictures(paths, Source); !why.empty()) return why;
  if (QOR_AttachImageBuffer(SourceSlot, 32, Source.width, Source.height, Source.pixels.data()) != 0) {
    Source = PicturePixels{};
    return "too large to load";
  }
  return "";
}

void ReleaseSource() {
  QOR_DetachImageBuffer(SourceSlot);
  Source = PicturePixels{};
}

std::string WriteCurrentImage(const std::string& path, int format) {
  if (format != QOR_FormatPng) return "only PNG is written here";
  const QOR_PixelView& v = QOR_CurrentView();
  if (!v.bits32) return "no image to write";
  return WritePng(path, v.bits32, static_cast<int>(v.width), static_cast<int>(v.height));
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

RenderFiles NativeRenderFiles() {
  RenderFiles f;
  f.program = "lenticular-render";
  f.separators = "/";
  f.separator = '/';
  f.namesIgnoreCase = false;
  f.loadSource = LoadSource;
  f.releaseSource = ReleaseSource;
  f.loadGrey = ReadGreyPicture;
  f.canWrite = [](int format) { return format == QOR_FormatPng; };
  f.writeOutput = WriteCurrentImage;
  f.isFolder = IsFolder;
  f.print = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  f.printError = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  return f;
}
