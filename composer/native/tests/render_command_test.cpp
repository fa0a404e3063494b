// The render command with the native picture files, on real files in a
// scratch folder: outputs, their names, and each way a source can fail.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>

#include <jpeglib.h>
#include <zlib.h>

#include "composer/native/native_render_files.h"
#include "composer/native/picture_files.h"
#include "composer/options.h"
#include "composer/panel_order.h"
#include "composer/render.h"
#include "composer/windowless_render.h"
#include "image/slot_table.h"
#include "image/tests/mpo_builder.h"
#include "image/tests/png_resolution.h"

namespace fs = std::filesystem;

namespace {

// A source with distinct red, green and blue in every view, so that a
// channel exchanged or a view misplaced shows.
PicturePixels Pattern(int width, int height) {
  // Every pixel starts as 0 and the loops below fill each one; the product is formed in size_t, so
  // the count is not limited by int.
  PicturePixels p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  // Each channel follows its own rule and wraps at 256, and the top byte stays 0. Pixel (10, 2),
  // for example, gets red 72, green 30 and blue 245, so neither a shift by a pixel nor an exchange
  // of channels leaves the picture equal.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.pixels[static_cast<size_t>(y) * width + x] =
          static_cast<uint32_t>((x * 7 + y) & 255) << 16 | static_cast<uint32_t>((x * 3) & 255) << 8 |
          static_cast<uint32_t>((255 - y * 5) & 255);
  return p;
}

// Takes its picture by value, so the caller's pixels are untouched. Green stays in place while the
// outer bytes trade places: 0x123456 becomes 0x563412. Swapping twice restores a word whose top
// byte is 0, which the BGR test relies on.
PicturePixels SwappedRedBlue(PicturePixels p) {
  for (uint32_t& v : p.pixels) v = (v & 0x00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
  return p;
}

// Gives each test its own scratch folder and runs the command inside the test process, with the
// real file functions but captured output. Tests write sources with Write, call Run, then inspect
// the exit code, `out`, `errors` and the files left behind.
class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the name has to be a writable array and
    // not a string literal.
    char name[] = "/tmp/qor-render-XXXXXX";
    ASSERT_TRUE(mkdtemp(name));
    dir = name;
  }
  void TearDown() override {
    // The mount has to go first, since a mount point cannot be removed. MNT_DETACH takes it out of
    // the tree even if something still holds it open.
    if (mounted) umount2(mounted->c_str(), MNT_DETACH);
    fs::remove_all(dir);
  }
  std::string Path(const std::string& name) { return (dir / name).string(); }
  std::string Write(const std::string& name, const PicturePixels& p) {
    const std::string path = Path(name);
    // An empty text means success here, and a failure shows the writer's message. The path is
    // returned so that a call can stand directly among the arguments of Run.
    EXPECT_EQ(WritePng(path, p.pixels.data(), p.width, p.height), "");
    return path;
  }
  // Runs the command as lenticular-render would, keeping its lines.
  int Run(const std::vector<std::string>& args) {
    // Both texts are emptied first, so after several runs in one test they describe the latest run
    // alone.
    out.clear();
    errors.clear();
    const CommandLine c = ParseCommandLine(args, true);
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function returning int; the same holds for Write and Read.
    EXPECT_EQ(c.mode, CommandMode::Render) << c.error;
    RenderFiles files = NativeRenderFiles();
    // Only the two print functions are replaced, so reading and writing still go through the
    // native code. The lambdas hold `this`, which outlives `files`.
    files.print = [this](const std::string& line) { out += line + "\n"; };
    files.printError = [this](const std::string& line) { errors += line + "\n"; };
    return RunRenderCommand(c, files);
  }
  PicturePixels Read(const std::string& path) {
    PicturePixels p;
    EXPECT_EQ(ReadPicture(path, p), "") << path;
    return p;
  }
  // Lists the scratch folder's own entries, subfolders included but not their contents. Sorting is
  // needed because directory iteration has no defined order.
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A folder nothing can be written into, whoever runs the test (root
  // writes into any folder whatever its mode, so a read-only mount serves).
  bool MakeReadOnlyFolder(const std::string& path) {
    // An ordinary user is stopped by mode 0555, but root needs the mount, which can be refused,
    // for instance in a container. The path is remembered only once the mount has succeeded, so
    // TearDown never unmounts anything else. On false the caller skips the rest of its test.
    fs::create_directory(path);
    if (geteuid() != 0) return chmod(path.c_str(), 0555) == 0;
    if (mount("tmpfs", path.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) return false;
    mounted = path;
    return true;
  }

  fs::path dir;
  std::string out, errors;
  std::optional<std::string> mounted;
};

TEST_F(RenderCommand, OneSourceGivesTheRenderOfTheComposerAsAPng) {
  const PicturePixels source = Pattern(120, 40);
  const std::string in = Write("pair.png", source);
  ASSERT_EQ(Run({in, "-o", Path("out.png"), "--width", "50", "--height", "31", "--pitch", "7.5"}), ExitDone) << errors;
  EXPECT_EQ(out, in + " -> " + Path("out.png") + " (50x31)\n");
  EXPECT_EQ(errors, "");
  const PicturePixels got = Read(Path("out.png"));
  ASSERT_EQ(got.width, 50);
  ASSERT_EQ(got.height, 31);

  // The same render on the slots directly.
  ResetImageSlotTable();
  PicturePixels copy = source;
  QOR_AttachImageBuffer(SourceSlot, 32, copy.width, copy.height, copy.pixels.data());
  ComposerState s = ParseCommandLine({"x", "-o", "y", "--width", "50", "--height", "31", "--pitch", "7.5"}, true).start;
  ASSERT_EQ(RenderWithoutWindows(s), WindowlessDone);
  const ImageRows v = RowsOf(OutputSlot);
  EXPECT_EQ(got.pixels, std::vector<uint32_t>(v.bits, v.bits + 50 * 31));
  EXPECT_NE(std::count(got.pixels.begin(), got.pixels.end(), 0u), 50 * 31) << "rendered nothing";
  ReleaseWindowlessRender();
  ResetImageSlotTable();
  EXPECT_EQ(Files(), (std::vector<std::string>{"out.png", "pair.png"})) << "a temporary file was left";
}

// Checks the identity behind --bgr: swap the source, render as usual, swap the result. It is tried
// with the stable renderer in normal mode and with the Beta renderer, since each has its own path
// to the output image.
TEST_F(RenderCommand, BgrIsTheRgbRenderOfTheSwappedSourceSwappedBack) {
  const PicturePixels source = Pattern(90, 30);
  const std::string in = Write("pair.png", source);
  const std::string swapped = Write("swapped.png", SwappedRedBlue(source));
  for (const char* beta : {"--normal", "--beta"}) {
    ASSERT_EQ(Run({in, "-o", Path("bgr.png"), "--bgr", "--width", "40", "--height", "30", beta}), ExitDone) << errors;
    ASSERT_EQ(Run({swapped, "-o", Path("rgb.png"), "--width", "40", "--height", "30", beta}), ExitDone) << errors;
    const PicturePixels bgr = Read(Path("bgr.png")), rgb = SwappedRedBlue(Read(Path("rgb.png")));
    EXPECT_EQ(bgr.pixels, rgb.pixels) << beta;
    // If the plain render happened to equal the expected one, the comparison above would pass even
    // with --bgr ignored; this run rules that out.
    ASSERT_EQ(Run({in, "-o", Path("plain.png"), "--width", "40", "--height", "30", beta}), ExitDone) << errors;
    EXPECT_NE(Read(Path("plain.png")).pixels, bgr.pixels) << "--bgr changed nothing, " << beta;
  }
}

// Mixes good and bad sources so that a good one, b, follows a bad one: a failure must neither stop
// the run nor touch the other outputs.
TEST_F(RenderCommand, SeveralSourcesGoIntoTheFolderAndABadOneFailsAlone) {
  const std::string a = Write("a.png", Pattern(60, 20));
  // The inner dot shows that only the last extension is dropped: b.photo.png becomes
  // b.photo_lenti.png.
  const std::string b = Write("b.photo.png", Pattern(80, 24));
  // Two pixels shared among three views leave 2 / 3 = 0 whole pixels for each, so this source must
  // be refused.
  const std::string narrow = Write("narrow.png", Pattern(2, 8));
  { std::ofstream(Path("notes.png")) << "not a picture"; }
  fs::create_directory(Path("out"));
  fs::create_directory(Path("other"));
  // Same file name as the first source but in another folder, so both would be written to
  // out/a_lenti.png. The later one is refused and the earlier output kept.
  const std::string again = Write("other/a.png", Pattern(60, 20));
  const int code = Run({a, Path("notes.png"), b, narrow, again, Path("missing.png"), "-o", Path("out"), "--width",
                        "30", "--height", "12", "--pic-num", "3"});
  EXPECT_EQ(code, ExitSomeFailed);
  EXPECT_EQ(out, a + " -> " + Path("out/a_lenti.png") + " (30x12)\n" + b + " -> " + Path("out/b.photo_lenti.png") +
                     " (30x12)\n");
  // One line per failed source, in the order of the arguments, each naming the source as it was
  // given.
  EXPECT_EQ(errors, "lenticular-render: " + Path("notes.png") + ": not a picture\n" +
                        "lenticular-render: " + narrow + ": too small for 3 views (2 pixels wide)\n" +
                        "lenticular-render: " + again + ": its output " + Path("out/a_lenti.png") +
                        " is taken by an earlier source\n" +
                        "lenticular-render: " + Path("missing.png") + ": cannot read: No such file or directory\n");
  EXPECT_EQ(Read(Path("out/a_lenti.png")).width, 30);
  EXPECT_EQ(Read(Path("out/b.photo_lenti.png")).height, 12);
  std::vector<std::string> names;
  // Files() sees only the top of the scratch folder, so the output folder is listed here. The
  // exact list also shows that the failed sources left nothing behind.
  for (const auto& e : fs::directory_iterator(Path("out"))) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a_lenti.png", "b.photo_lenti.png"}));
}

TEST_F(RenderCommand, AnOutputThatCannotBeWrittenLeavesNoFile) {
  const std::string in = Write("pair.png", Pattern(60, 20));
  EXPECT_EQ(Run({in, "-o", Path("nowhere/out.png")}), ExitSomeFailed);
  EXPECT_EQ(errors, "lenticular-render: " + in + ": cannot write " + Path("nowhere/out.png") +
                        ": the folder does not exist\n");
  // With two sources the output has to be a folder, and a missing one is reported, not created.
  EXPECT_EQ(Run({in, Write("b.png", Pattern(60, 20)), "-o", Path("nowhere")}), ExitSomeFailed);
  EXPECT_NE(errors.find(Path("nowhere/pair_lenti.png") + ": the folder does not exist"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(Path("nowhere")));

  // The skip ends the test here, after the checks on missing folders have already run.
  if (!MakeReadOnlyFolder(Path("locked"))) GTEST_SKIP() << "no read-only folder can be made here";
  EXPECT_EQ(Run({in, "-o", Path("locked/out.png")}), ExitSomeFailed);
  // The system's reason after the path is left open, because it differs between a folder without
  // write permission and a read-only mount.
  EXPECT_NE(errors.find(": cannot write " + Path("locked/out.png") + ": "), std::string::npos) << errors;
  EXPECT_TRUE(fs::is_empty(Path("locked")));
}

// What the built lenticular-render (beside these tests) did: its exit code
// and lines.
struct Finished {
  int code = -1;
  std::string out, errors;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

Finished RunBuiltCommand(const std::vector<std::string>& args, const std::string& scratch) {
  const std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "lenticular-render").string();
  std::string line = "'" + program + "'";
  for (const std::string& a : args) line += " '" + a + "'";
  line += " >'" + scratch + ".out' 2>'" + scratch + ".err' </dev/null";
  const int status = std::system(line.c_str());
  Finished f;
  f.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  f.out = ReadWhole(scratch + ".out");
  f.errors = ReadWhole(scratch + ".err");
  return f;
}

// Several sources at once, in render processes of their own: a broken one
// among good ones is named and the rest are written, byte for byte as one
// process writes them, with the lines in the sources' order; a later source
// of an earlier one's output name is refused when the earlier was written,
// and written when it failed.
TEST_F(RenderCommand, ABatchOfSeveralProcessesWritesWhatOneWrites) {
  fs::create_directories(Path("a"));
  fs::create_directories(Path("b"));
  std::vector<std::string> sources;
  for (int i = 0; i < 7; ++i) sources.push_back(Write("a/s" + std::to_string(i) + ".png", Pattern(90 + 6 * i, 30 + i)));
  std::ofstream(Path("a/broken.png")) << "no picture";
  sources.insert(sources.begin() + 3, Path("a/broken.png"));
  sources.push_back(Write("b/broken.png", Pattern(80, 20)));  // the namesake of the broken one: written
  sources.push_back(Write("b/s1.png", Pattern(70, 20)));      // the namesake of a written one: refused
  const std::vector<std::string> options = {"--width", "64", "--height", "24", "--pitch", "5.5"};
  std::map<std::string, Finished> runs;
  for (const char* jobs : {"1", "3", "16"}) {
    const std::string folder = Path(std::string("out") + jobs);
    fs::create_directories(folder);
    std::vector<std::string> args = sources;
    args.insert(args.end(), {"-o", folder, "-j", jobs});
    args.insert(args.end(), options.begin(), options.end());
    Finished f = RunBuiltCommand(args, Path(std::string("run") + jobs));
    SCOPED_TRACE(std::string("-j ") + jobs);
    EXPECT_EQ(f.code, ExitSomeFailed) << f.errors;
    EXPECT_EQ(f.errors, "lenticular-render: " + Path("a/broken.png") + ": not a picture\n" +
                            "lenticular-render: " + Path("b/s1.png") + ": its output " + folder +
                            "/s1_lenti.png is taken by an earlier source\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names.size(), 8u);
    std::string expectedOut;
    for (size_t i = 0; i + 1 < sources.size(); ++i) {
      if (i == 3) continue;
      const std::string name = fs::path(sources[i]).stem().string() + "_lenti.png";
      expectedOut += sources[i] + " -> " + folder + "/" + name + " (64x24)\n";
    }
    EXPECT_EQ(f.out, expectedOut);
    runs[jobs] = f;
  }
  for (const auto& e : fs::directory_iterator(Path("out1"))) {
    const std::string name = e.path().filename().string();
    const std::string one = ReadWhole(e.path().string());
    EXPECT_EQ(ReadWhole(Path("out3/" + name)), one) << name;
    EXPECT_EQ(ReadWhole(Path("out16/" + name)), one) << name;
  }
}

TEST_F(RenderCommand, AnOutputNameWithoutAWritableFormatIsBadUsage) {
  const std::string in = Write("pair.png", Pattern(60, 20));
  for (const char* name : {"out.bmp", "out.jpeg", "out"}) {
    EXPECT_EQ(Run({in, "-o", Path(name)}), ExitBadUsage) << name;
    EXPECT_EQ(errors, "lenticular-render: -o " + Path(name) + ": expected a name ending in .png, or a folder\n");
  }
  // The names are refused before anything is written, so the source is still the only file.
  EXPECT_EQ(Files(), (std::vector<std::string>{"pair.png"}));
  // An existing folder takes the output under the source's name; so does a
  // name ending in a separator, once it exists.
  fs::create_directory(Path("into"));
  EXPECT_EQ(Run({in, "-o", Path("into")}), ExitDone) << errors;
  // This run meets the output of the one before it under the same name and has to replace it; a
  // name counts as taken only within one command.
  EXPECT_EQ(Run({in, "-o", Path("into") + "/", "--pitch", "9"}), ExitDone) << errors;
  EXPECT_TRUE(fs::exists(Path("into/pair_lenti.png")));
  // The ending is matched without regard to case.
  EXPECT_EQ(Run({in, "-o", Path("OUT.PNG")}), ExitDone) << errors;
}

// A JPEG of one flat colour per view, written by libjpeg at full quality.
void WriteJpeg(const std::string& path, int width, int height, const uint8_t left[3], const uint8_t right[3]) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error manager has to be in place before jpeg_create_compress, which already reports
  // through it.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set before this call; the quality comes
  // after it, because the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  // One row serves the whole picture. At width 64, columns 0 to 31 get the left colour and 32 to
  // 63 the right one.
  for (int x = 0; x < width; ++x) std::copy_n(x < width / 2 ? left : right, 3, &row[static_cast<size_t>(x) * 3]);
  // The library advances next_scanline with each row written, which ends the loop.
  while (info.next_scanline < info.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The file is closed last, since jpeg_finish_compress still writes to it.
  std::fclose(f);
}

TEST_F(RenderCommand, APrintHasTwelvePixelLensesAndCarriesItsResolution) {
  // 720 dots over 60 lenses per inch: 12-pixel lenses, 6 pixels of each of
  // two flat views, vertical; the PNG says 720 dpi both ways.
  PicturePixels pair{40, 10, std::vector<uint32_t>(400)};
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) pair.pixels[y * 40 + x] = x < 20 ? 0xFFFFFFu : 0x000000u;
  const std::string source = Write("pair.png", pair);
  ASSERT_EQ(Run({"--dpi", "720", "--lpi", "60", "--print-size", "0.5x0.25in", "--no-aa", source, "-o", Path("print.png")}),
            ExitDone)
      << errors;
  const PicturePixels print = Read(Path("print.png"));
  ASSERT_EQ(print.width, 360);
  ASSERT_EQ(print.height, 180);
  for (int y : {0, 91, 179})
    for (int x = 0; x < 360; ++x)
      ASSERT_EQ(print.pixels[y * 360 + x], x % 12 < 6 ? 0xFFFFFFu : 0u) << x << "," << y;
  double y = 0;
  EXPECT_NEAR(PngDpi(Path("print.png"), &y), 720, 0.05);
  EXPECT_NEAR(y, 720, 0.05);
  // Without --dpi no resolution is claimed.
  ASSERT_EQ(Run({"--slant", "0", source, "-o", Path("plain.png")}), ExitDone) << errors;
  EXPECT_EQ(PngDpi(Path("plain.png")), 0);
}

TEST(NativePictureFiles, ReadPngAndJpegAsRedGreenBlueWords) {
  const fs::path dir = fs::temp_directory_path() / ("qor-pictures-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const uint8_t orange[3] = {250, 120, 10}, teal[3] = {10, 140, 160};
  WriteJpeg((dir / "pair.jpg").string(), 64, 16, orange, teal);
  PicturePixels p;
  ASSERT_EQ(ReadPicture((dir / "pair.jpg").string(), p), "");
  ASSERT_EQ(p.width, 64);
  ASSERT_EQ(p.height, 16);
  auto near = [](uint32_t got, const uint8_t want[3]) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(static_cast<int>(got >> (16 - 8 * c) & 255) - want[c]) > 3) return false;
    return (got >> 24) == 0;
  };
  EXPECT_TRUE(near(p.pixels[5], orange)) << std::hex << p.pixels[5];
  EXPECT_TRUE(near(p.pixels[16 * 64 - 5], teal)) << std::hex << p.pixels[16 * 64 - 5];

  // A PNG with transparency reads as drawn over black.
  const std::string path = (dir / "alpha.png").string();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  const uint8_t rgba[8] = {200, 100, 50, 255, 200, 100, 50, 0};
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr));
  ASSERT_EQ(ReadPicture(path, p), "");
  EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xC86432u, 0u}));

  // A palette PNG whose image data does not read (a bad IDAT checksum;
  // found by the fuzz target) gives no pixels: the sized buffer was left behind.
  EXPECT_EQ(ReadPicture(QOR_SOURCE_DIR "/composer/native/tests/fuzz/picture/damaged_palette.png", p), "not a picture");
  EXPECT_TRUE(p.pixels.empty());
  EXPECT_EQ(p.width, 0);
  fs::remove_all(dir);
}

// A JPEG of the pixels, in memory, through libjpeg at full quality.
std::vector<uint8_t> EncodeJpeg(const PicturePixels& p, bool progressive = false) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(p.width);
  info.image_height = static_cast<JDIMENSION>(p.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(p.width) * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < p.width; ++x) {
      const uint32_t v = p.pixels[static_cast<size_t>(info.next_scanline) * p.width + x];
      row[3 * x] = static_cast<uint8_t>(v >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(v);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(value >> (24 - 8 * k));
}

// A black PNG of the format through libpng's own writer, which packs it
// to within about 1 % of what deflate can do at the most.
std::vector<uint8_t> BlackPng(uint32_t format, uint32_t width, uint32_t height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  const std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image), 0);
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<uint8_t> bytes(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
  bytes.resize(size);
  return bytes;
}

// An 8 x 8 one whose header declares width x height instead (its checksum
// made right again): a header of a size, and the data of a few pixels.
std::vector<uint8_t> PngDeclaring(uint32_t format, uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes = BlackPng(format, 8, 8);
  // The IHDR chunk: its type at 12, width and height at 16 and 20, its CRC at 29.
  PutBigEndian(bytes, 16, width);
  PutBigEndian(bytes, 20, height);
  PutBigEndian(bytes, 29, static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17)));
  return bytes;
}

// The same for a JPEG: every frame header's size replaced.
std::vector<uint8_t> JpegDeclaring(std::vector<uint8_t> bytes, uint16_t width, uint16_t height) {
  for (size_t at = 2; at + 9 <= bytes.size() && bytes[at] == 0xFF && bytes[at + 1] != 0xDA;
       at += 2 + (bytes[at + 2] << 8 | bytes[at + 3])) {
    const uint8_t marker = bytes[at + 1];
    if (marker < 0xC0 || marker > 0xCF || marker == 0xC4 || marker == 0xC8 || marker == 0xCC) continue;
    bytes[at + 5] = static_cast<uint8_t>(height >> 8);
    bytes[at + 6] = static_cast<uint8_t>(height);
    bytes[at + 7] = static_cast<uint8_t>(width >> 8);
    bytes[at + 8] = static_cast<uint8_t>(width);
  }
  return bytes;
}

// A header may declare up to 2^28 pixels in a file of a few bytes: it is
// refused before anything is sized for it (a cut-off JPEG would otherwise
// read as a whole grey picture). The bound is what the data could hold at
// the most, so the most compressible real files still read.
TEST_F(RenderCommand, AHeaderDeclaringMoreThanItsFileHoldsIsRefused) {
  const PicturePixels small = Pattern(16, 16);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } declared[] = {
      {"rgb.png", PngDeclaring(PNG_FORMAT_RGB, 16000, 16000)},
      {"grey.png", PngDeclaring(PNG_FORMAT_GRAY, 16000, 16000)},
      {"grey16.png", PngDeclaring(PNG_FORMAT_LINEAR_Y, 16000, 16000)},
      {"plain.jpg", JpegDeclaring(EncodeJpeg(small), 16000, 16000)},
      {"progressive.jpg", JpegDeclaring(EncodeJpeg(small, true), 16000, 16000)},
      // Far below the largest picture, and still 393,216 blocks in some 600 bytes.
      {"cut.jpg", JpegDeclaring(EncodeJpeg(small), 4096, 4096)},
  };
  for (const auto& c : declared) {
    WriteBytes(Path(c.name), c.bytes);
    PicturePixels p;
    EXPECT_EQ(ReadPicture(Path(c.name), p), "not a picture") << c.name << ", " << c.bytes.size() << " bytes";
    EXPECT_TRUE(p.pixels.empty()) << c.name;
  }

  // All black, so as small as deflate and a JPEG's blocks make them.
  const int side = 1000;
  WriteBytes(Path("black.png"), BlackPng(PNG_FORMAT_RGB, side, side));
  WriteBytes(Path("black_grey.png"), BlackPng(PNG_FORMAT_GRAY, side, side));
  const PicturePixels black{side, side, std::vector<uint32_t>(side * side, 0)};
  WriteBytes(Path("black.jpg"), EncodeJpeg(black));
  WriteBytes(Path("black_progressive.jpg"), EncodeJpeg(black, true));
  for (const char* name : {"black.png", "black_grey.png", "black.jpg", "black_progressive.jpg"}) {
    const PicturePixels p = Read(Path(name));
    EXPECT_EQ(p.width, side) << name << ", " << fs::file_size(Path(name)) << " bytes";
  }
}

// Two views of different sizes, and the source that holds them side by side
// as a person would join them by hand: each top-left in a 70 x 30 cell.
struct TwoViews : RenderCommand {
  void SetUp() override {
    RenderCommand::SetUp();
    left = Path("left.jpg");
    right = Path("right.jpg");
    leftJpeg = EncodeJpeg(Pattern(70, 24));
    rightJpeg = EncodeJpeg(SwappedRedBlue(Pattern(50, 30)));
    WriteBytes(left, leftJpeg);
    WriteBytes(right, rightJpeg);
    const PicturePixels l = Read(left), r = Read(right);
    PicturePixels joined{140, 30, std::vector<uint32_t>(140 * 30, 0)};
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 70; ++x) {
        if (y < l.height) joined.pixels[y * 140 + x] = l.pixels[y * 70 + x];
        if (y < r.height && x < r.width) joined.pixels[y * 140 + 70 + x] = r.pixels[y * 50 + x];
      }
    byHand = Write("by_hand.png", joined);
  }
  std::vector<uint8_t> Rendered(const std::vector<std::string>& source, const std::string& name) {
    std::vector<std::string> args = source;
    for (const char* a : {"--width", "40", "--height", "21", "--pitch", "6.5", "-o"}) args.push_back(a);
    args.push_back(Path(name));
    EXPECT_EQ(Run(args), ExitDone) << errors;
    return Read(Path(name)).pixels.empty() ? std::vector<uint8_t>{} : Bytes(Path(name));
  }
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string left, right, byHand;
  std::vector<uint8_t> leftJpeg, rightJpeg;
};

TEST_F(TwoViews, AMultiPictureFileRendersAsItsImagesSideBySide) {
  const mpo_builder::MpoFile mpo = mpo_builder::BuildMpo({leftJpeg, rightJpeg});
  WriteBytes(Path("pair.mpo"), mpo.bytes);
  PicturePixels p;
  ASSERT_EQ(ReadPicture(Path("pair.mpo"), p), "");
  EXPECT_EQ(p.pixels, Read(byHand).pixels);
  EXPECT_EQ(Rendered({Path("pair.mpo")}, "mpo.png"), Rendered({byHand}, "hand.png"));

  // A broken index: the file is the first JPEG alone.
  mpo_builder::MpoFile broken = mpo;
  broken.Put32(broken.Offset(1), 0x7FFFFFF0);
  WriteBytes(Path("broken.mpo"), broken.bytes);
  ASSERT_EQ(ReadPicture(Path("broken.mpo"), p), "");
  EXPECT_EQ(p.pixels, Read(left).pixels);
}

TEST_F(TwoViews, ViewsRenderAsTheSamePairJoinedByHand) {
  EXPECT_EQ(Rendered({"--views", left, right}, "views.png"), Rendered({byHand}, "hand.png"));
  EXPECT_EQ(out, left + " + " + right + " -> " + Path("views.png") + " (40x21)\n");
  // Into a folder, under the first view's name.
  fs::create_directory(Path("out"));
  ASSERT_EQ(Run({"--views", left, right, "-o", Path("out")}), ExitDone) << errors;
  EXPECT_TRUE(fs::exists(Path("out/left_lenti.png")));
}

TEST_F(TwoViews, AViewThatCannotBeReadIsNamedAndNothingIsWritten) {
  { std::ofstream(Path("notes.jpg")) << "not a picture"; }
  for (const std::string& bad : {Path("notes.jpg"), Path("missing.png")}) {
    EXPECT_EQ(Run({"--views", left, bad, right, "-o", Path("views.png")}), ExitSomeFailed);
    EXPECT_EQ(out, "");
    EXPECT_NE(errors.find(": " + bad + ": "), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(Path("views.png")));
  }
  EXPECT_NE(errors.find("missing.png: cannot read: No such file or directory"), std::string::npos) << errors;
}

}  // namespace
