/*
 * Draws curves of pixel values into whichever image is current, so the caller reads its source
 * pixels and creates the graph image before calling a plot function. One table per profile kind
 * supplies the title, the left margin and the channels, which keeps GraphSizeFor, the title and
 * PlotLineProfile in agreement. The CrCb graphs bypass that table and use a fixed square plane.
 * Curves are built point by point through the shared pen position, so nothing else may move the
 * pen between two points of one curve.
 */
#include "tools/inspection_graphs.h"

#include <cstdio>
#include <new>

#include "image/slot_table.h"
#include "qorlib.h"
#include "tools/bitmap_font.h"
#include "tools/colour_models.h"
#include "tools/pixels.h"
#include "tools/primitives.h"
#include "tools/text_cursor.h"

namespace {

constexpr int ProfileHeight = 128;
constexpr int PlaneSize = 256;
constexpr int PlaneCentre = 128;

// `value` turns a pixel into a number that fullScale maps to the top row; fullScale is a divisor
// and must not be 0.
struct Channel {
  int (*value)(uint32_t colour);
  int fullScale;
  int colour;
  const char* label;
  int labelX, labelBaseline;
};

// `title` is a printf format that takes exactly one int, the row. Entries of `channels` past
// channelCount hold null function pointers, so loops must stop at channelCount.
struct Profile {
  const char* title;
  int offset;
  int channelCount;
  Channel channels[3];
};

int Red(uint32_t c) { return SplitRgb(static_cast<int>(c)).r; }
int Green(uint32_t c) { return SplitRgb(static_cast<int>(c)).g; }
int Blue(uint32_t c) { return SplitRgb(static_cast<int>(c)).b; }
int Hue(uint32_t c) { return HueOf(static_cast<int>(c)); }
int Saturation(uint32_t c) { return SaturationOf(static_cast<int>(c)); }
int Value(uint32_t c) { return ValueOf(static_cast<int>(c)); }
int Luma(uint32_t c) { return LuminanceOf(static_cast<int>(c)); }
// Cr and Cb are signed; adding 128 puts a zero difference at mid-height, row 127 - 128 * 127 / 255
// = 64.
int CrPlus128(uint32_t c) { return RgbToYCrCb(static_cast<int>(c)).cr + 128; }
int CbPlus128(uint32_t c) { return RgbToYCrCb(static_cast<int>(c)).cb + 128; }
int Index(uint32_t c) { return static_cast<int>(c); }

const Profile& ProfileOf(GraphKind kind) {
  static const Profile rgb{"RGB(Y=%d)", 12, 3,
                           {{Red, 255, 0xFF0000, "R", 2, 40},
                            {Green, 255, 0x00FF00, "G", 2, 72},
                            {Blue, 255, 0x0000FF, "B", 2, 104}}};
  static const Profile hsv{"HSV(Y=%d)", 12, 3,
                           {{Hue, 359, 0xFFFF00, "H", 2, 40},
                            {Saturation, 255, 0xFF00FF, "S", 2, 72},
                            {Value, 255, 0x00FFFF, "V", 2, 104}}};
  static const Profile ycrcb{"YCrCb(Y=%d)", 20, 3,
                             {{Luma, 255, 0xFFFFFF, "Y", 4, 40},
                              {CrPlus128, 255, 0xFF8888, "Cr", 2, 72},
                              {CbPlus128, 255, 0x8888FF, "Cb", 2, 104}}};
  static const Profile lumi{"Luminance(Y=%d)", 12, 1, {{Index, 255, 0xFFFFFF, "L", 2, 40}}};
  switch (kind) {
    case GraphKind::LineHsv: return hsv;
    case GraphKind::LineYCrCb: return ycrcb;
    case GraphKind::LineLumi: return lumi;
    // The CrCb kinds have no profile and would land here too, which is why GraphSizeFor tests for
    // them first.
    default: return rgb;
  }
}

void DrawLabel(const char* text, int x, int baseline, int colour) {
  qor_tc = colour;
  TextCursorX = TextLineStartX = x;
  TextBaselineY = baseline;
  FontPutString(text);
}

// Starts a polyline with its first point, or joins the point to the pen.
void PlotPoint(bool first, int x, int y, int colour) {
  // A first point only sets a pixel; later ones start from PenX and PenY, where the previous point
  // left the pen.
  if (first)
    QOR_SetPixel(x, y, colour);
  else
    DrawLine(colour, static_cast<int>(PenX), static_cast<int>(PenY), x, y);
}

void DrawPlaneFrame() {
  DrawLine(0x808080, 0, PlaneCentre, PlaneSize, PlaneCentre);
  DrawLine(0x808080, PlaneCentre, 0, PlaneCentre, PlaneSize);
  DrawLabel("Cr", 110, 16, 0xFF8888);
  DrawLabel("Cb", 238, 144, 0x8888FF);
}

struct PlanePoint {
  int x, y;
};
// Cr grows upwards, so it is subtracted: cb = -28, cr = 100 gives (100, 28). Greys, with both at
// 0, fall where the axes cross.
PlanePoint OnPlane(uint32_t colour) {
  const YCrCb c = RgbToYCrCb(static_cast<int>(colour));
  return {c.cb + PlaneCentre, PlaneCentre - c.cr};
}

template <typename Element>
std::unique_ptr<Element[]> Zeroed(int64_t count) {
  // Dividing the limit instead of multiplying the count keeps a huge count from overflowing the
  // test.
  if (count < 1 || count > QOR_MaxImageBufferBytes / static_cast<int64_t>(sizeof(Element))) return nullptr;
  return std::unique_ptr<Element[]>(new (std::nothrow) Element[static_cast<size_t>(count)]());
}

}  // namespace

GraphSize GraphSizeFor(GraphKind kind, int imageWidth) {
  // imageWidth plays no part here, so an area graph may pass 0.
  if (kind == GraphKind::LineCrCb || kind == GraphKind::AreaCrCb) return {PlaneSize, PlaneSize};
  return {imageWidth + ProfileOf(kind).offset, ProfileHeight};
}

void FormatLineGraphTitle(GraphKind kind, int row, char* out, size_t capacity) {
  // With no room even for the terminator, `out` is left untouched.
  if (capacity == 0) return;
  if (kind == GraphKind::LineCrCb)
    std::snprintf(out, capacity, "CrCb(Y=%d)", row);
  else
    std::snprintf(out, capacity, ProfileOf(kind).title, row);
}

void FormatAreaGraphTitle(int x0, int y0, int x1, int y1, char* out, size_t capacity) {
  if (capacity == 0) return;
  std::snprintf(out, capacity, "CrCb(%d,%d)-(%d,%d)", x0, y0, x1, y1);
}

void PlotLineProfile(GraphKind kind, const void* row, int width) {
  const Profile& p = ProfileOf(kind);
  const bool bytes = kind == GraphKind::LineLumi;
  for (int k = 0; k < p.channelCount; ++k) {
    const Channel& c = p.channels[k];
    for (int i = 0; i < width; ++i) {
      const uint32_t pixel =
          bytes ? static_cast<const uint8_t*>(row)[i] : static_cast<const uint32_t*>(row)[i];
      const int v = c.value(pixel);
      // Multiplying before the integer division keeps the precision: hue 180 gives 127 - 180 * 127
      // / 359 = 64, while 0 lands on row 127 and fullScale on row 0.
      PlotPoint(i == 0, p.offset + i, ProfileHeight - 1 - v * (ProfileHeight - 1) / c.fullScale, c.colour);
    }
  }
  for (int k = 0; k < p.channelCount; ++k) {
    const Channel& c = p.channels[k];
    DrawLabel(c.label, c.labelX, c.labelBaseline, c.colour);
  }
}

void PlotRowCrCb(const uint32_t* row, int width) {
  DrawPlaneFrame();
  for (int k = 0; k < width; ++k) {
    const PlanePoint q = OnPlane(row[k]);
    PlotPoint(k == 0, q.x, q.y, k % 2 ? 0xFF00FF : 0xFFFFFF);
  }
}

void PlotAreaCrCb(const uint32_t* block, int width, int height) {
  DrawPlaneFrame();
  for (int j = 0; j < height; ++j) {
    // Widened before multiplying, so the offset into a large block does not overflow an int.
    const uint32_t* row = block + static_cast<int64_t>(j) * width;
    for (int i = 0; i < width; ++i) {
      const PlanePoint q = OnPlane(row[i]);
      PlotPoint(i == 0, q.x, q.y, 0xFFFFFF);
    }
  }
}

std::unique_ptr<uint32_t[]> ZeroedPixels(int64_t count) { return Zeroed<uint32_t>(count); }
std::unique_ptr<uint8_t[]> ZeroedBytes(int64_t count) { return Zeroed<uint8_t>(count); }
