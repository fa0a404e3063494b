// The render command on a picture with depth, with the native picture
// files: the depth map's bits and forms, and each way it can be refused.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "composer/depth_views.h"
#include "composer/native/native_render_files.h"
#include "composer/native/picture_files.h"
#include "composer/options.h"

namespace fs = std::filesystem;

namespace {

// Scene() relies on these sizes: x * 4 reaches 252 and y * 6 reaches 234, so each colour stays
// within its own byte. A larger W or H could carry into the neighbouring channel.
constexpr int W = 64, H = 40;

// Red follows x, green follows y and blue mixes both, so a pixel shifted sideways by the depth
// shows up as a changed colour.
PicturePixels Scene() {
  PicturePixels p{W, H, std::vector<uint32_t>(W * H)};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) p.pixels[static_cast<size_t>(y) * W + x] = static_cast<uint32_t>((x * 4) << 16 | (y * 6) << 8 | ((x ^ y) * 8 & 255));
  return p;
}

// 8-bit levels: a far slope with a near block, white near.
std::vector<uint8_t> Depth8(int width, int height) {
  // At 64 x 40 the block covers columns 16 to 31 and rows 10 to 29 at level 250. The slope around
  // it runs from 0 in the top row to 39 * 100 / 40 = 97 in the bottom one.
  std::vector<uint8_t> d(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      d[static_cast<size_t>(y) * width + x] =
          x >= width / 4 && x < width / 2 && y >= height / 4 && y < 3 * height / 4 ? 250 : static_cast<uint8_t>(y * 100 / height);
  return d;
}

// Gives each test a folder of its own with the scene already in it as photo.png, and runs the
// render command in this process on real files there.
class DepthRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp replaces the X's in place with the name it made.
    char name[] = "/tmp/qor-depth-XXXXXX";
    ASSERT_TRUE(mkdtemp(name));
    dir = name;
    picture = Write("photo.png", Scene());
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) { return (dir / name).string(); }
  std::string Write(const std::string& name, const PicturePixels& p) {
    EXPECT_EQ(WritePng(Path(name), p.pixels.data(), p.width, p.height), "");
    return Path(name);
  }
  // A grey PNG of 8 or 16 bits a sample.
  std::string WriteGrey(const std::string& name, int width, int height, const std::vector<uint16_t>& levels, bool sixteen) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = sixteen ? PNG_FORMAT_LINEAR_Y : PNG_FORMAT_GRAY;
    std::vector<uint8_t> bytes;
    // Only the low byte is kept, so levels meant for an 8-bit file must lie within 0 to 255. The
    // 16-bit form passes the words as they are.
    for (uint16_t v : levels) bytes.push_back(static_cast<uint8_t>(v));
    const void* data = sixteen ? static_cast<const void*>(levels.data()) : bytes.data();
    EXPECT_TRUE(png_image_write_to_file(&image, Path(name).c_str(), 0, data, 0, nullptr)) << image.message;
    return Path(name);
  }
  int Run(std::vector<std::string> args) {
    // Cleared on each run, so a test reads the error lines of its latest Run only.
    errors.clear();
    const CommandLine c = ParseCommandLine(args, true);
    EXPECT_EQ(c.mode, CommandMode::Render) << c.error;
    // Files are read and written as in the real program; just the two line printers are replaced,
    // one to stay quiet and one to collect what the tests compare.
    RenderFiles files = NativeRenderFiles();
    files.print = [](const std::string&) {};
    files.printError = [this](const std::string& line) { errors += line + "\n"; };
    return RunRenderCommand(c, files);
  }
  // Renders at one fixed size and view count, so that two results differ only through the source
  // and depth options given.
  std::vector<uint32_t> Rendered(std::vector<std::string> args) {
    const std::string out = Path("out.png");
    // Without this, a render that failed could leave an earlier picture here to be read back as
    // its own result.
    fs::remove(out);
    args.insert(args.end(), {"-o", out, "--width", "48", "--height", "40", "--view-num", "5"});
    EXPECT_EQ(Run(args), ExitDone) << errors;
    PicturePixels p;
    EXPECT_EQ(ReadPicture(out, p), "");
    return p.pixels;
  }

  fs::path dir;
  std::string picture, errors;
};

// 0x1234 and 0x12FF share their high byte, so a reader that dropped to 8 bits would make them
// equal. 8-bit samples are spread over the full range by v * 257: 0x12 becomes 0x1212 and 0xFF
// becomes 65535.
TEST_F(DepthRender, SixteenBitMapsKeepTheirSixteenBits) {
  const std::vector<uint16_t> levels = {0, 1, 0x1234, 0x12FF, 0xFFFE, 65535};
  GreyPicture grey;
  ASSERT_EQ(ReadGreyPicture(WriteGrey("d16.png", 3, 2, levels, true), grey), "");
  EXPECT_EQ(grey.width, 3);
  EXPECT_EQ(grey.levels, levels);
  ASSERT_EQ(ReadGreyPicture(WriteGrey("d8.png", 3, 2, {0, 1, 0x12, 0x80, 0xFE, 0xFF}, false), grey), "");
  EXPECT_EQ(grey.levels, (std::vector<uint16_t>{0, 257, 0x1212, 0x8080, 0xFEFE, 65535}));
}

// Each form of the same picture and depth renders the same.
TEST_F(DepthRender, EveryFormOfOneDepthRendersTheSame) {
  const std::vector<uint8_t> d = Depth8(W, H);
  std::vector<uint16_t> levels(d.begin(), d.end()), wide, inverted, half;
  // The reader's own widening of 8-bit samples, so both files give the same levels: 250 becomes
  // 64250 either way.
  for (uint8_t v : d) wide.push_back(static_cast<uint16_t>(v * 257));
  // The block's 250 becomes 5, read as 5 * 257 = 1285; taken from 65535 that is 64250 again, the
  // level of the white-near map.
  for (uint8_t v : d) inverted.push_back(static_cast<uint16_t>(255 - v));
  const std::string d8 = WriteGrey("d8.png", W, H, levels, false);
  const std::vector<uint32_t> expected = Rendered({picture, "--depth", d8});
  // Guards the comparisons below: if the depth were ignored, all forms would match without proving
  // anything.
  EXPECT_NE(expected, Rendered({picture, "--depth", d8, "--depth-strength", "0"})) << "the depth moved nothing";

  // Each row holds the picture in its first 64 pixels and the depth in the next 64, as a grey with
  // three equal bytes: 250 is 0xFAFAFA.
  PicturePixels rgbd{2 * W, H, std::vector<uint32_t>(2 * W * H)};
  const PicturePixels scene = Scene();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const size_t i = static_cast<size_t>(y) * W + x;
      rgbd.pixels[static_cast<size_t>(y) * 2 * W + x] = scene.pixels[i];
      rgbd.pixels[static_cast<size_t>(y) * 2 * W + W + x] = d[i] * 0x010101u;
    }
  const struct {
    const char* form;
    std::vector<std::string> args;
  } forms[] = {
      {"16 bits", {picture, "--depth", WriteGrey("d16.png", W, H, wide, true)}},
      {"black near", {picture, "--depth", WriteGrey("inverted.png", W, H, inverted, false), "--depth-near", "black"}},
      {"RGBD", {Write("rgbd.png", rgbd), "--rgbd"}},
  };
  for (const auto& f : forms) EXPECT_EQ(Rendered(f.args), expected) << f.form;
}

// The views feed the composer as a joined source of as many views would.
TEST_F(DepthRender, TheViewsRenderAsTheSameViewsJoinedInOneSource) {
  const std::vector<uint8_t> d = Depth8(W, H);
  const std::string d8 = WriteGrey("d8.png", W, H, std::vector<uint16_t>(d.begin(), d.end()), false);
  DepthPicture p{W, H, Scene().pixels, {}};
  for (uint8_t v : d) p.depth.push_back(static_cast<uint16_t>(v * 257));
  DepthViewPlan plan;
  // Must agree with what Rendered runs: its --view-num 5, and the default strength 20 and focus
  // 0.5 that the option tests below pin down.
  PlanDepthViews(5, 20, 0.5, plan);
  // Five views of 64 pixels make rows of 320; --pic-num 5 then tells the command how many views
  // the file holds.
  PicturePixels joined{5 * W, H, std::vector<uint32_t>(5 * W * H)};
  MakeDepthViews(p, plan, joined.pixels.data());
  EXPECT_EQ(Rendered({picture, "--depth", d8}), Rendered({Write("joined.png", joined), "--pic-num", "5"}));
}

// A PNG of nothing but a header that declares 16000 x 16000 16-bit grey
// pixels: half a gigabyte, which a 60-byte file cannot hold.
void WriteHugeHeader(const std::string& path) {
  // PNG stores its numbers with the high byte first.
  auto be = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16 & 255), char(v >> 8 & 255), char(v & 255)}; };
  auto chunk = [&](const std::string& type, const std::string& data) {
    // The checksum covers the type and the data but not the length before them.
    const std::string body = type + data;
    return be(static_cast<uint32_t>(data.size())) + body +
           be(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  };
  // The last five IHDR bytes are bit depth 16, then zeros for grey, deflate, the standard filters
  // and no interlacing. 256,000,000 pixels is still under MaxPixels (268,435,456), so the pixel
  // limit alone would not refuse it.
  std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8)
                                        << chunk("IHDR", be(16000) + be(16000) + std::string{16, 0, 0, 0, 0})
                                        << chunk("IEND", "");
}

// broken.png carries a whole PNG signature, so it gets past the signature test and fails inside
// libpng.
TEST_F(DepthRender, ADepthMapThatCannotBeUsedIsNamedAndNothingIsWritten) {
  { std::ofstream(Path("broken.png")) << "\x89PNG\r\n\x1a\n not really"; }
  WriteHugeHeader(Path("huge.png"));
  const std::string tall = WriteGrey("tall.png", W, 2 * H, std::vector<uint16_t>(2 * W * H), false);
  const std::string small = WriteGrey("small.png", W / 2, H / 2, std::vector<uint16_t>(W * H / 4), false);
  const struct {
    std::string depth, error;
  } cases[] = {
      {Path("gone.png"), Path("gone.png") + ": cannot read: No such file or directory"},
      {Path("broken.png"), Path("broken.png") + ": not a picture"},
      {Path("huge.png"), Path("huge.png") + ": not a picture"},
      {tall, tall + ": its depth map is 64x80, which is not the shape of the 64x40 picture"},
  };
  // The refusals come before the render that succeeds, because that one leaves an out.png which
  // the check for no output would find.
  for (const auto& c : cases) {
    EXPECT_EQ(Run({picture, "--depth", c.depth, "-o", Path("out.png")}), ExitSomeFailed) << c.depth;
    // The whole text is compared, so a second error line would fail too.
    EXPECT_EQ(errors, "lenticular-render: " + picture + ": " + c.error + "\n");
    EXPECT_FALSE(fs::exists(Path("out.png"))) << c.depth;
  }
  // A map of the same shape at another size is scaled, not refused.
  EXPECT_EQ(Run({picture, "--depth", small, "-o", Path("out.png")}), ExitDone) << errors;
}

// Only the command line is parsed, so none of the named pictures has to exist. The nan case
// matters because nan compares false with both bounds, and a test for "below 0 or above 1000"
// would let it through. The count taken from --view-num is held to the same 2 to 256 as one given
// by --depth-views, and its message says where it came from.
TEST(DepthOptions, RefusalsNameTheOptionAndWhatItAccepts) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"a.png", "--depth-strength", "nan", "--depth", "d.png"}, "--depth-strength: expected a number from 0 to 1000, got 'nan'"},
      {{"a.png", "--depth-strength", "inf", "--depth", "d.png"}, "--depth-strength: expected a number from 0 to 1000, got 'inf'"},
      {{"a.png", "--depth-strength", "-1", "--depth", "d.png"}, "--depth-strength: expected a number from 0 to 1000, got '-1'"},
      {{"a.png", "--depth-focus", "1.01", "--depth", "d.png"}, "--depth-focus: expected a number from 0 to 1, got '1.01'"},
      {{"a.png", "--depth-focus=-0.1", "--depth", "d.png"}, "--depth-focus: expected a number from 0 to 1, got '-0.1'"},
      {{"a.png", "--depth-near", "grey", "--depth", "d.png"}, "--depth-near: expected black or white, got 'grey'"},
      {{"a.png", "--depth-views", "1", "--depth", "d.png"}, "--depth-views: expected a whole number from 2 to 256, got '1'"},
      {{"a.png", "--depth-views", "257", "--depth", "d.png"}, "--depth-views: expected a whole number from 2 to 256, got '257'"},
      {{"a.png", "--view-num", "300", "--depth", "d.png"}, "--depth-views: expected a whole number from 2 to 256, got 300 from --view-num"},
      {{"a.png", "--depth"}, "--depth needs a value: a depth picture"},
      {{"a.png", "--depth-focus", "0.2"}, "--depth-focus needs --depth FILE or --rgbd"},
      {{"--depth", "d.png"}, "--depth needs the picture it belongs to"},
      {{"a.png", "b.png", "--depth", "d.png"}, "--depth belongs to one picture: 'b.png' cannot come with it"},
      {{"a.png", "b.png", "--rgbd"}, "--rgbd belongs to one picture: 'b.png' cannot come with it"},
      {{"a.png", "--rgbd", "--depth", "d.png"}, "--depth and --rgbd cannot come together"},
      {{"--views", "a.png", "b.png", "--rgbd"}, "--rgbd makes the views: --views cannot come with it"},
      {{"a.png", "--rgbd=1"}, "--rgbd takes no value"},
  };
  for (const auto& c : cases) {
    const CommandLine got = ParseCommandLine(c.args, false);
    EXPECT_EQ(got.mode, CommandMode::Invalid) << c.error;
    EXPECT_EQ(got.error, c.error);
  }
}

TEST(DepthOptions, TheViewsAreTheSourcesPicNum) {
  // No --depth-views here, so the number of views follows --view-num; strength and focus show
  // their defaults.
  CommandLine c = ParseCommandLine({"a.png", "--depth", "d.png", "--view-num", "6"}, false);
  ASSERT_EQ(c.mode, CommandMode::Windows) << c.error;
  EXPECT_EQ(c.start.pic_num, 6);
  EXPECT_EQ(c.depth.file, "d.png");
  EXPECT_EQ(c.depth.strength, 20);
  EXPECT_EQ(c.depth.focus, 0.5);
  // Mixes the --name=value and --name value forms. 31.5 and 0.25 are exact in binary, so comparing
  // them with EXPECT_EQ is sound.
  c = ParseCommandLine({"a.png", "--depth=d.png", "--depth-views", "8", "--depth-strength", "31.5", "--depth-focus",
                        "0.25", "--depth-near", "black"}, false);
  ASSERT_EQ(c.mode, CommandMode::Windows) << c.error;
  EXPECT_EQ(c.start.pic_num, 8);
  EXPECT_EQ(c.start.pic_num.field, 8);
  EXPECT_EQ(c.depth.strength, 31.5);
  EXPECT_EQ(c.depth.focus, 0.25);
  EXPECT_TRUE(c.depth.nearBlack);
  // One view under a lens still makes two: the disparity needs two places.
  EXPECT_EQ(ParseCommandLine({"a.png", "--rgbd", "--view-num", "1"}, false).start.pic_num, 2);
  // A render takes several RGBD sources.
  EXPECT_EQ(ParseCommandLine({"a.png", "b.png", "--rgbd", "-o", "out"}, true).mode, CommandMode::Render);
}

}  // namespace
