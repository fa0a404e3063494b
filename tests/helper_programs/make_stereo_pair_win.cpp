// Draws the sample stereo pair: a 1280 x 480 side-by-side picture (left view
// on the left half) of a textured wall with four objects in front of it, each
// at its own disparity, and saves it as PNG through GDI+.
//
//     wine make_stereo_pair_win.exe samples\stereo_pair.png
//
// With --calibration it draws the pitch calibration pair of the same size
// instead: the left view flat white, the right view flat black, each inside
// a thin mid-grey frame. Through a lens sheet at the right pitch each eye then
// sees one flat colour; off the pitch, bands.
//
//     wine make_stereo_pair_win.exe --calibration samples\pitch_calibration.png
//
// Everything is computed from the pixel position, so the picture is the same
// on every run. Textures move with their objects, which is what lets the eye
// (and the composer) fuse the two views at several depths.
#include <windows.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <vector>

namespace {

constexpr int ViewWidth = 640;
constexpr int ViewHeight = 480;

uint32_t Hash(uint32_t x, uint32_t y) {
  uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

uint32_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// The wall: bricks of slightly varied colours with mortar lines.
uint32_t Wall(int x, int y) {
  const int row = y / 24;
  const int shifted = x + (row % 2) * 24;
  const int column = shifted / 48;
  if (y % 24 < 2 || shifted % 48 < 2) return Rgb(190, 185, 170);
  const uint32_t h = Hash(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
  return Rgb(150 + static_cast<int>(h % 50), 70 + static_cast<int>((h >> 8) % 30),
             50 + static_cast<int>((h >> 16) % 20));
}

struct Object {
  int kind;       // 0 ball, 1 chequered board, 2 striped diamond, 3 ringed post
  int cx, cy;     // centre in the cyclopean view
  int size;       // radius or half size
  int disparity;  // pixels between the two views; larger is nearer
};

// Far to near, so that nearer objects are painted over farther ones.
constexpr Object Objects[] = {
    {1, 170, 150, 90, 10},
    {3, 470, 260, 60, 20},
    {2, 300, 330, 80, 32},
    {0, 470, 120, 70, 46},
};

// The colour of an object at a point relative to its centre, or false when
// the point is outside it.
bool ObjectColour(const Object& o, int dx, int dy, uint32_t& colour) {
  switch (o.kind) {
    case 0: {  // a shaded ball with a band of dots
      const int r2 = dx * dx + dy * dy;
      if (r2 > o.size * o.size) return false;
      const double z = std::sqrt(static_cast<double>(o.size * o.size - r2)) / o.size;
      const double light = 0.35 + 0.65 * std::max(0.0, (-0.4 * dx / o.size - 0.5 * dy / o.size + 0.75 * z));
      const bool dot = ((dx + 200) / 14 + (dy + 200) / 14) % 2 == 0 && std::abs(dy) < o.size / 2;
      colour = dot ? Rgb(static_cast<int>(250 * light), static_cast<int>(230 * light), 40)
                   : Rgb(40, static_cast<int>(110 * light), static_cast<int>(230 * light));
      return true;
    }
    case 1: {  // a chequered board
      if (std::abs(dx) > o.size || std::abs(dy) > o.size * 3 / 4) return false;
      const bool dark = ((dx + 400) / 20 + (dy + 400) / 20) % 2 == 0;
      colour = dark ? Rgb(30, 30, 40) : Rgb(235, 235, 225);
      return true;
    }
    case 2: {  // a diamond with diagonal stripes
      if (std::abs(dx) + std::abs(dy) > o.size) return false;
      const int band = ((dx - dy + 400) / 10) % 3;
      colour = band == 0 ? Rgb(220, 40, 60) : band == 1 ? Rgb(250, 250, 250) : Rgb(40, 160, 70);
      return true;
    }
    default: {  // a post with rings
      if (std::abs(dx) > o.size / 3 || std::abs(dy) > o.size * 2) return false;
      const bool ring = ((dy + 400) / 12) % 2 == 0;
      const int shade = 140 + 80 * (o.size / 3 - std::abs(dx)) / (o.size / 3);
      colour = ring ? Rgb(shade, shade / 2, 200) : Rgb(shade, shade, 60);
      return true;
    }
  }
}

// One view: side -1 for the left eye, +1 for the right. An object at
// disparity d stands d/2 to the right in the left view and d/2 to the left in
// the right view.
uint32_t ViewPixel(int side, int x, int y) {
  uint32_t colour = Wall(x + side * 2, y);  // the wall itself sits slightly behind the screen
  for (const Object& o : Objects) {
    const int cx = o.cx - side * o.disparity / 2;
    uint32_t c;
    if (ObjectColour(o, x - cx, y - o.cy, c)) colour = c;
  }
  return colour;
}

constexpr int FrameWidth = 3;
constexpr uint32_t FrameGrey = 0x808080;

// One view of the calibration pair: white for the left eye, black for the
// right, framed so that the picture's edges show through the sheet.
uint32_t CalibrationPixel(int side, int x, int y) {
  const bool frame = x < FrameWidth || y < FrameWidth || x >= ViewWidth - FrameWidth || y >= ViewHeight - FrameWidth;
  if (frame) return FrameGrey;
  return side < 0 ? 0xFFFFFF : 0x000000;
}

int Save(const wchar_t* path, bool calibration) {
  std::vector<uint32_t> pixels(static_cast<size_t>(2 * ViewWidth * ViewHeight));
  auto pixel = calibration ? CalibrationPixel : ViewPixel;
  for (int y = 0; y < ViewHeight; ++y)
    for (int x = 0; x < ViewWidth; ++x) {
      pixels[static_cast<size_t>(y * 2 * ViewWidth + x)] = pixel(-1, x, y);
      pixels[static_cast<size_t>(y * 2 * ViewWidth + ViewWidth + x)] = pixel(1, x, y);
    }
  Gdiplus::Bitmap bitmap(2 * ViewWidth, ViewHeight, 8 * ViewWidth, PixelFormat32bppRGB,
                         reinterpret_cast<BYTE*>(pixels.data()));
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::vector<uint8_t> buffer(size ? size : 1);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (size == 0 || Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return 2;
  for (UINT i = 0; i < count; ++i)
    if (std::wcscmp(codecs[i].MimeType, L"image/png") == 0)
      return bitmap.Save(path, &codecs[i].Clsid, nullptr) == Gdiplus::Ok ? 0 : 1;
  return 2;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const bool calibration = argv && argc > 1 && std::wcscmp(argv[1], L"--calibration") == 0;
  const int first = calibration ? 2 : 1;
  const wchar_t* path = argv && argc > first ? argv[first] : calibration ? L"pitch_calibration.png" : L"stereo_pair.png";
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  const int code = Save(path, calibration);
  Gdiplus::GdiplusShutdown(token);
  LocalFree(argv);
  return code;
}
