// The graphs of the inspection tools: their sizes and titles, and the
// plotting into the current image (the graph), through the pixel calls, the
// line primitive and the built-in font only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

enum class GraphKind { LineRgb, LineHsv, LineYCrCb, LineLumi, LineCrCb, AreaCrCb };

struct GraphSize {
  int width, height;
};
// The graph of an image `imageWidth` pixels wide.
GraphSize GraphSizeFor(GraphKind kind, int imageWidth);

constexpr size_t GraphTitleCapacity = 64;
// "RGB(Y=%d)" and the like with the picked row; the area title
// "CrCb(%d,%d)-(%d,%d)" with the corners x0, y0, x1, y1.
void FormatLineGraphTitle(GraphKind kind, int row, char* out, size_t capacity);
void FormatAreaGraphTitle(int x0, int y0, int x1, int y1, char* out, size_t capacity);

// The curves of one image row and their labels. `row` holds `width`
// 0x00RRGGBB words, or bytes (palette indices) for LineLumi. Pixel i is
// plotted at x = offset + i (12, or 20 for YCrCb) and y = 127 - v * 127 / F.
void PlotLineProfile(GraphKind kind, const void* row, int width);
// The axes and labels of the CrCb plane, then the row's path through it:
// (Cb + 128, 128 - Cr) per pixel, the segments alternately magenta and white.
void PlotRowCrCb(const uint32_t* row, int width);
// The axes and labels, then each row of the block as a white polyline of its
// own (rows are not joined).
void PlotAreaCrCb(const uint32_t* block, int width, int height);

// A zeroed buffer of `count` elements, or null when it cannot be had (no
// memory, or a count below 1 or beyond what an image could hold). Never throws.
std::unique_ptr<uint32_t[]> ZeroedPixels(int64_t count);
std::unique_ptr<uint8_t[]> ZeroedBytes(int64_t count);

