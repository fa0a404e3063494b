/*
 * Turns a parsed command line into render jobs and carries a job through loading, rendering,
 * writing and releasing. RunRenderCommand gathers the sources, settles whether the output is a
 * folder or a single file and in which format, and passes the jobs to RunRenderJobs, which calls
 * back into RenderSource; a pitch test branches off before that. Images travel through the
 * framework's shared slots rather than as arguments, so a source has to be released before the
 * next one is loaded. Failures travel as strings, empty for success.
 */
#include "composer/render_command.h"

#include <cstring>
#include <new>

#include "composer/depth_scene.h"
#include "composer/made_pictures.h"
#include "composer/render_batch.h"
#include "composer/windowless_render.h"
#include "qorlib.h"

namespace {

// Index just past the last separator: 4 for "out/a.png", 0 for a bare name, and the path's length
// when it ends in a separator.
size_t NamePartStart(const std::string& path, const char* separators) {
  const size_t last = path.find_last_of(separators);
  return last == std::string::npos ? 0 : last + 1;
}

// Keeps the trailing separator, "out/" for "out/a.png". A bare name gives "", for which the
// callers skip the folder check.
std::string FolderOf(const std::string& path, const char* separators) {
  return path.substr(0, NamePartStart(path, separators));
}

// Bytes outside A-Z stay as they are, so multi-byte UTF-8 letters are neither damaged nor folded:
// names differing in the case of such a letter keep different keys.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

std::string ExtensionOf(int format) {
  std::string narrow;
  // The cast keeps just ASCII intact. The text includes the dot, because FormatOfExtension
  // compares it with a substring that starts at the dot.
  for (const wchar_t* w = QOR_ImageFormatExtension(format); *w; ++w) narrow += static_cast<char>(*w);
  return narrow;
}

// A picture the command makes itself, in the output slot or the source slot,
// held while it is rendered and written.
struct MadePicture {
  std::vector<uint32_t> pixels;
  // Stays -1 until the attach succeeds, so the destructor detaches nothing that Make did not
  // attach.
  int slot = -1;
  // The pixels of a width x height image in the slot: false without the memory.
  bool Make(int into, int width, int height) {
    try {
      // Both factors are widened before the product, which could otherwise overflow int.
      pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    // The slot refers to this vector's memory: callers draw through Rows after Make and the slot
    // shows it. The vector must therefore not be resized while attached.
    if (QOR_AttachImageBuffer(into, 32, width, height, pixels.data()) != 0) return false;
    slot = into;
    return true;
  }
  OutputRows Rows() const {
    return {const_cast<uint32_t*>(pixels.data()), QOR_GetImageWidth(slot), QOR_GetImageWidth(slot), QOR_GetImageHeight(slot)};
  }
  // The body runs before the members are destroyed, so the slot lets go of the pixels while they
  // still exist.
  ~MadePicture() {
    if (slot >= 0) QOR_DetachImageBuffer(slot);
  }
};

// The calibration source: view_num numbered flat views of the output's size.
std::string LoadCalibration(const ComposerState& s, MadePicture& source) {
  // Computed in long long and checked against MaxPrintSize before Make gets it as an int, so a
  // large view count cannot wrap into a small width.
  const long long width = static_cast<long long>(s.view_num) * s.width;
  if (width > MaxPrintSize || !source.Make(SourceSlot, static_cast<int>(width), s.height))
    return "not enough memory for a calibration source of " + std::to_string(s.view_num) + " views";
  FillCalibrationSource(source.Rows(), s.view_num);
  return "";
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
  // The slot uses DepthViews in place, so the vector stays untouched until RenderSource detaches
  // the slot after the render.
  QOR_AttachImageBuffer(SourceSlot, 32, scene.JoinedWidth(), scene.picture.height, DepthViews.data());
  return "";
}

// --pitch-test: the chart alone, into the output file (or pitch_test.png in
// the output folder).
int RenderChart(const CommandLine& command, const RenderFiles& files, bool intoFolder, int format) {
  std::string target = command.output;
  if (intoFolder) {
    if (std::strchr(files.separators, target.back()) == nullptr) target += files.separator;
    target += "pitch_test.png";
  }
  const ComposerState& s = command.start;
  const std::string name = "pitch test " + PitchLabel(command.pitchTest.from) + " to " + PitchLabel(command.pitchTest.to);
  MadePicture chart;
  std::string reason;
  const std::string folder = FolderOf(target, files.separators);
  // Checked before any pixels are allocated or drawn.
  if (!folder.empty() && !files.isFolder(folder)) {
    reason = "cannot write " + target + ": the folder does not exist";
  } else if (!chart.Make(OutputSlot, s.width, s.height)) {
    reason = "not enough memory for a " + std::to_string(s.width) + "x" + std::to_string(s.height) + " chart";
  } else {
    RenderPitchChart(s, command.pitchTest, chart.Rows());
    // writeOutput saves the current image, so the chart's slot has to be selected first.
    QOR_SelectImage(OutputSlot);
    if (std::string why = files.writeOutput(target, format, s.dpi); !why.empty())
      reason = "cannot write " + target + ": " + why;
  }
  if (!reason.empty()) {
    files.printError(std::string(files.program) + ": " + name + ": " + reason);
    return ExitSomeFailed;
  }
  files.print(name + " -> " + target + " (" + std::to_string(s.width) + "x" + std::to_string(s.height) + ")");
  return ExitDone;
}

}  // namespace

// A source of no files is the calibration source.
std::string RenderSource(const CommandLine& command, const RenderFiles& files, const RenderJob& job, int format) {
  const std::vector<std::string>& source = job.files;
  const std::string& target = job.target;
  const std::string folder = FolderOf(target, files.separators);
  if (!folder.empty() && !files.isFolder(folder)) return "cannot write " + target + ": the folder does not exist";
  // A copy, because a calibration source starts its own pic_num from view_num while the command is
  // shared by all the jobs.
  ComposerState start = command.start;
  // Declared at function level so that its pixels stay attached through the render and the write;
  // inside the branch below they would be gone before either.
  MadePicture calibration;
  const bool depth = command.depth.Used();
  if (source.empty()) {
    start.pic_num.Start(start.view_num);
    if (std::string why = LoadCalibration(start, calibration); !why.empty()) return why;
  } else if (std::string why = depth ? LoadDepthSource(command, files, source[0]) : files.loadSource(source);
             !why.empty()) {
    return why;
  }
  std::string reason;
  switch (RenderWithoutWindows(start)) {
    case WindowlessDone:
      if (std::string why = files.writeOutput(target, format, command.start.dpi); !why.empty())
        reason = "cannot write " + target + ": " + why;
      break;
    case WindowlessTooSmall:
      // Reads the width from the source slot, which is why the source is released after the switch
      // and not before.
      reason = "too small for " + std::to_string(command.start.pic_num) + " views (" +
               std::to_string(QOR_GetImageWidth(SourceSlot)) + (QOR_GetImageWidth(SourceSlot) == 1 ? " pixel wide)" : " pixels wide)");
      break;
    case WindowlessNoSource:
      reason = "not a picture";
      break;
    case WindowlessNoOutputMemory:
      // The shift rounds down to whole MiB: 400,000,000 bytes print as 381.
      reason = "not enough memory for a " + std::to_string(command.start.width) + "x" +
               std::to_string(command.start.height) + " output (" +
               std::to_string(QOR_ImageBufferBytes(32, command.start.width, command.start.height) >> 20) +
               " MiB); a smaller --width, --height or --print-size fits";
      break;
    // Every result without a case of its own is reported as this one, so a new result code needs a
    // case above.
    default:
      reason = "not enough memory for a " + std::to_string(command.start.pic_num) + "-view working image";
      break;
  }
  ReleaseWindowlessRender();
  // The calibration source goes with `calibration`.
  if (depth) QOR_DetachImageBuffer(SourceSlot);
  else if (!source.empty()) files.releaseSource();
  return reason;
}

int FormatOfExtension(const std::string& path) {
  // Searches the whole path: "out.d/pic" yields ".d/pic", which matches no format and gives -1.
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
  // A dot in first place does not begin an extension: ".scan" becomes ".scan_lenti.png", while
  // "a.b.jpg" becomes "a.b_lenti.png".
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
  if (command.start.calibrate == 1 && sources.empty()) sources.push_back({"calibration", {}});
  // Several sources always mean a folder, even one that does not exist; RenderSource then reports
  // it per source. With one source, a missing "out" counts as a file name and fails the extension
  // check, whereas "out/" counts as a folder.
  const bool intoFolder = sources.size() > 1 || files.isFolder(out) ||
                          std::strchr(files.separators, out.back()) != nullptr;
  // Stays PNG for a folder, matching the ending RenderedName gives.
  int format = QOR_FormatPng;
  if (!intoFolder) {
    format = FormatOfExtension(out);
    // The sign is tested first, so canWrite is not asked about -1.
    if (format < 0 || !files.canWrite(format)) {
      std::string accepted;
      for (int f : {QOR_FormatPng, QOR_FormatBmp, QOR_FormatJpeg, QOR_FormatTiff, QOR_FormatGif})
        if (files.canWrite(f)) accepted += (accepted.empty() ? "" : ", ") + ExtensionOf(f);
      files.printError(std::string(files.program) + ": -o " + out + ": expected a name ending in " + accepted +
                       ", or a folder");
      return ExitBadUsage;
    }
  }

  if (command.pitchTest.Bands() > 0) return RenderChart(command, files, intoFolder, format);

  std::vector<RenderJob> jobs;
  for (const Source& source : sources) {
    std::string target = out;
    if (intoFolder) {
      if (std::strchr(files.separators, target.back()) == nullptr) target += files.separator;
      // The name of joined views, such as "a.png + b.png", serves messages, so the target comes
      // from the first file. The calibration source has no files and becomes
      // "calibration_lenti.png".
      target += RenderedName(source.files.empty() ? source.name : source.files[0], files.separators);
    }
    // Built before target is moved from. "x/cat.jpg" and "y/cat.png" both go to "cat_lenti.png"
    // and share a key, by which RunRenderJobs refuses the second once the first is written.
    std::string key = files.namesIgnoreCase ? LowerAscii(target) : target;
    jobs.push_back({source.name, source.files, std::move(target), std::move(key)});
  }
  return RunRenderJobs(command, files, jobs, format);
}
