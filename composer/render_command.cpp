#include "composer/render_command.h"

#include <cstring>
#include <new>

#include "composer/depth_scene.h"
#include "composer/render_batch.h"
#include "composer/windowless_render.h"
#include "qorlib.h"

namespace {

size_t NamePartStart(const std::string& path, const char* separators) {
  const size_t last = path.find_last_of(separators);
  return last == std::string::npos ? 0 : last + 1;
}

std::string FolderOf(const std::string& path, const char* separators) {
  return path.substr(0, NamePartStart(path, separators));
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

std::string ExtensionOf(int format) {
  std::string narrow;
  for (const wchar_t* w = QOR_ImageFormatExtension(format); *w; ++w) narrow += static_cast<char>(*w);
  return narrow;
}

std::vector<uint32_t> DepthViews;  // kept from source to source, as the render's own buffers

// A picture with depth becomes its views side by side in slot 0, as a
// joined source would be.
std::string LoadDepthSource(const CommandLine& command, const RenderFiles& files, const std::string& picture) {
  DepthScene scene;
  if (std::string why = LoadDepthScene(command.depth, command.start.pic_num, picture, files, scene); !why.empty())
    return why;
  try {
    DepthViews.resize(static_cast<size_t>(scene.JoinedWidth()) * static_cast<size_t>(scene.picture.height));
  } catch (const std::bad_alloc&) {
    DepthViews = {};
    return "not enough memory for " + std::to_string(scene.settings.views) + " views";
  }
  MakeSceneViews(scene, DepthViews.data());
  QOR_AttachImageBuffer(SourceSlot, 32, scene.JoinedWidth(), scene.picture.height, DepthViews.data());
  return "";
}

}  // namespace

std::string RenderSource(const CommandLine& command, const RenderFiles& files, const RenderJob& job, int format) {
  const std::vector<std::string>& source = job.files;
  const std::string& target = job.target;
  const std::string folder = FolderOf(target, files.separators);
  if (!folder.empty() && !files.isFolder(folder)) return "cannot write " + target + ": the folder does not exist";
  const bool depth = command.depth.Used();
  if (std::string why = depth ? LoadDepthSource(command, files, source[0]) : files.loadSource(source); !why.empty())
    return why;
  std::string reason;
  switch (RenderWithoutWindows(command.start)) {
    case WindowlessDone:
      if (std::string why = files.writeOutput(target, format); !why.empty()) reason = "cannot write " + target + ": " + why;
      break;
    case WindowlessTooSmall:
      reason = "too small for " + std::to_string(command.start.pic_num) + " views (" +
               std::to_string(QOR_GetImageWidth(SourceSlot)) + (QOR_GetImageWidth(SourceSlot) == 1 ? " pixel wide)" : " pixels wide)");
      break;
    case WindowlessNoSource:
      reason = "not a picture";
      break;
    default:
      reason = "not enough memory for a " + std::to_string(command.start.pic_num) + "-view working image";
      break;
  }
  ReleaseWindowlessRender();
  if (depth) QOR_DetachImageBuffer(SourceSlot);
  else files.releaseSource();
  return reason;
}

int FormatOfExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return -1;
  const std::string extension = LowerAscii(path.substr(dot));
  for (int format = 0; format < QOR_ImageFormatCount; ++format)
    if (extension == ExtensionOf(format)) return format;
  return -1;
}

std::string RenderedName(const std::string& sourcePath, const char* separators) {
  std::string name = sourcePath.substr(NamePartStart(sourcePath, separators));
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name + "_lenti.png";
}

int RunRenderCommand(const CommandLine& command, const RenderFiles& files) {
  const std::string& out = command.output;
  // Each picture is a source; the views of --views are one, named after the first.
  struct Source {
    std::string name;
    std::vector<std::string> files;
  };
  std::vector<Source> sources;
  for (const std::string& picture : command.pictures) sources.push_back({picture, {picture}});
  if (!command.views.empty()) {
    std::string name;
    for (const std::string& view : command.views) name += (name.empty() ? "" : " + ") + view;
    sources.push_back({name, command.views});
  }
  const bool intoFolder = sources.size() > 1 || files.isFolder(out) ||
                          std::strchr(files.separators, out.back()) != nullptr;
  int format = QOR_FormatPng;
  if (!intoFolder) {
    format = FormatOfExtension(out);
    if (format < 0 || !files.canWrite(format)) {
      std::string accepted;
      for (int f : {QOR_FormatPng, QOR_FormatBmp, QOR_FormatJpeg, QOR_FormatTiff, QOR_FormatGif})
        if (files.canWrite(f)) accepted += (accepted.empty() ? "" : ", ") + ExtensionOf(f);
      files.printError(std::string(files.program) + ": -o " + out + ": expected a name ending in " + accepted +
                       ", or a folder");
      return ExitBadUsage;
    }
  }

  std::vector<RenderJob> jobs;
  for (const Source& source : sources) {
    std::string target = out;
    if (intoFolder) {
      if (std::strchr(files.separators, target.back()) == nullptr) target += files.separator;
      target += RenderedName(source.files[0], files.separators);
    }
    std::string key = files.namesIgnoreCase ? LowerAscii(target) : target;
    jobs.push_back({source.name, source.files, std::move(target), std::move(key)});
  }
  return RunRenderJobs(command, files, jobs, format);
}
