/*
 * Paints test pictures directly into 32-bit pixel rows whose stride counts pixels. The chart
 * renders each band through the slant grid from a two-pixel source, then puts a label on it; the
 * calibration source fills flat strips and centres a number on each. Both draw text through
 * DrawLabel, which clips to the OutputRows it is given, so passing a narrower one confines the
 * text.
 */
#include "composer/made_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "qorlib.h"

void DrawLabel(const OutputRows& image, int x, int y, const std::string& text, int scale, uint32_t ink) {
  for (size_t n = 0; n < text.size(); ++n) {
    const uint8_t* glyph = QOR_FontGlyph(static_cast<unsigned char>(text[n]));
    // A character without a glyph leaves a blank cell, because the position comes from n.
    if (!glyph) continue;
    const int left = x + static_cast<int>(n) * QOR_FontWidth * scale;
    for (int row = 0; row < QOR_FontHeight; ++row)
      for (int column = 0; column < QOR_FontWidth; ++column) {
        // The highest bit of a glyph row is its leftmost pixel.
        if (!(glyph[row] & (0x80 >> column))) continue;
        for (int dy = 0; dy < scale; ++dy) {
          const int py = y + row * scale + dy;
          if (py < 0 || py >= image.height) continue;
          uint32_t* line = image.pixels + py * image.stride;
          const int from = std::max(0, left + column * scale), to = std::min(image.width, left + (column + 1) * scale);
          for (int px = from; px < to; ++px) line[px] = ink;
        }
      }
  }
}

std::string PitchLabel(double pitch) {
  char text[32];
  // Six significant digits hide the rounding noise of a computed pitch and drop trailing zeros:
  // 12.050 gives "12.05".
  std::snprintf(text, sizeof text, "%.6g", pitch);
  return text;
}

void RenderPitchChart(const ComposerState& s, const PitchTest& test, const OutputRows& out) {
  const int bands = test.Bands();
  if (bands < 1 || !out.pixels) return;
  // Views alternate white and black: a working image read through a map
  // onto two pixels.
  const uint32_t flat[2] = {0xFFFFFFu, 0x000000u};
  const int viewWidth = 3 * out.width;
  std::vector<int32_t> columns(static_cast<size_t>(viewWidth) * std::max(1, s.view_num.value));
  // For an output 100 wide, columns 0 to 299 map to pixel 0 (white), 300 to 599 to pixel 1
  // (black), and so on by turns.
  for (size_t k = 0; k < columns.size(); ++k) columns[k] = static_cast<int32_t>(k / viewWidth % 2);
  std::vector<int32_t> rows(static_cast<size_t>(out.height), 0);
  WorkingRows work;
  work.pixels = flat;
  // With stride 0 and a row map of zeros, every row reads the same two pixels.
  work.stride = 0;
  work.width = static_cast<int>(columns.size());
  work.height = out.height;
  work.viewWidth = viewWidth;
  work.columnMap = columns.data();
  work.rowMap = rows.data();
  SlantGrid grid = SlantGridOf(s);
  for (int k = 0; k < bands; ++k) {
    const int y0 = BandStart(k, bands, out.height), y1 = BandStart(k + 1, bands, out.height);
    // Computed from k rather than by adding up steps, so rounding errors do not accumulate down
    // the chart.
    grid.pitch = test.from + k * test.step;
    ShareSlantRows(grid, work, out, y0, y1);
    // The label fills most of its band's height, on a white box with a
    // margin of one font pixel.
    const std::string label = PitchLabel(grid.pitch);
    // Two thirds of the band, divided by the font height plus its margins: if the font were 16
    // rows high, a band of 120 rows would give 80 / 18 = 4.
    const int scale = std::max(1, (y1 - y0) * 2 / 3 / (QOR_FontHeight + 2));
    const int boxWidth = static_cast<int>(label.size()) * QOR_FontWidth * scale + 2 * scale;
    const int boxHeight = std::min(y1 - y0, (QOR_FontHeight + 2) * scale);
    const int top = y0 + (y1 - y0 - boxHeight) / 2;
    for (int y = top; y < top + boxHeight; ++y)
      std::fill(out.pixels + y * out.stride, out.pixels + y * out.stride + std::min(out.width, boxWidth), 0xFFFFFFu);
    DrawLabel(out, scale, top + scale, label, scale, 0x000000u);
  }
}

uint32_t CalibrationColour(int view) {
  // Eight that no eye confuses, then hues between them.
  static constexpr uint32_t First[8] = {0xE02020u, 0x20B040u, 0x2050E0u, 0xF0D020u,
                                        0xE020E0u, 0x20D0D0u, 0xF08020u, 0x808080u};
  if (view >= 0 && view < 8) return First[view];
  // The golden ratio's fraction spreads successive views round the colour circle. View 8 gives
  // 0.944 x 6 = 5.67, so sector 5 with f = 0.67, and the colour (220, 40, 100).
  const double hue = std::fmod(view * 0.618033988749895, 1.0) * 6;
  const int sector = static_cast<int>(hue);
  const double f = hue - sector;
  const int up = static_cast<int>(40 + 180 * f), down = static_cast<int>(220 - 180 * f);
  const int rgb[6][3] = {{220, up, 40}, {down, 220, 40}, {40, 220, up}, {40, down, 220}, {up, 40, 220}, {220, 40, down}};
  return static_cast<uint32_t>(rgb[sector][0] << 16 | rgb[sector][1] << 8 | rgb[sector][2]);
}

void FillCalibrationSource(const OutputRows& image, int views) {
  if (views < 1 || !image.pixels) return;
  // The width should be a multiple of views: columns left over by the division are not painted.
  const int viewWidth = image.width / views;
  for (int v = 0; v < views; ++v) {
    const uint32_t colour = CalibrationColour(v);
    for (int y = 0; y < image.height; ++y)
      std::fill(image.pixels + y * image.stride + v * viewWidth, image.pixels + y * image.stride + (v + 1) * viewWidth,
                colour);
    const std::string number = std::to_string(v);
    // Half the largest scale at which the number and a margin fit the view, but at least 1.
    const int scale = std::max(1, std::min(viewWidth / (static_cast<int>(number.size()) * QOR_FontWidth + 2),
                                           image.height / (QOR_FontHeight + 2)) / 2);
    const int textWidth = static_cast<int>(number.size()) * QOR_FontWidth * scale;
    // Bright colours take black ink: 0xF0D020 sums to 480 and gets black, 0x2050E0 sums to 336 and
    // gets white.
    const uint32_t ink = (colour >> 16 & 255) + (colour >> 8 & 255) + (colour & 255) > 384 ? 0x000000u : 0xFFFFFFu;
    const OutputRows view{image.pixels + v * viewWidth, image.stride, viewWidth, image.height};
    DrawLabel(view, (viewWidth - textWidth) / 2, (image.height - QOR_FontHeight * scale) / 2, number, scale, ink);
  }
}
